#pragma once

// Page_TeamSelectTeamBadge: the badge picker of the team window's create form and the team edit
// page. It lists the channel's number of badges with the current one marked; a tap marks the
// badge, announces it ("TEAM_BADGE_SELECT" with its id) and closes the picker. Main thread only.

#include "team/pages/Sol_TeamBadge.h"

#include "ui/framework/MyUIBase.h"

#include "platform/base/Ref.h"

#include <cstdint>
#include <vector>

namespace m3::team {

class Page_TeamSelectTeamBadge : public MyUIBase {
public:
    static constexpr const char* kPageName = "Page_TeamSelectTeamBadge";
    static constexpr const char* kBadgeSelect = "TEAM_BADGE_SELECT";
    static constexpr std::int32_t kMaxBadges = 200;  // a bound for the configured count

    Page_TeamSelectTeamBadge();
    ui::EWindowType WindowType() const override { return ui::EWindowType::Popup; }
    void InitData(const ui::WindowArgs& args) override;  // args[0]: the current badge id
    void OnRelease() override {}
    void OnAutoRelease() override { _teamBadges.clear(); }

    // The configured count for the channel, within 0..kMaxBadges (unreadable: 0).
    static std::int32_t GetTeamBadgeCount();
    void InitList();
    void SelectBadge(std::int32_t id);
    void ReturnBackAni();

    std::int32_t SelectId() const { return _selectId; }
    const std::vector<plat::Ref<Sol_TeamBadge>>& Badges() const { return _teamBadges; }

    plat::Ref<plat::Node> Btn_Close;
    plat::Ref<plat::Node> Tran_Scroll;
    plat::Ref<plat::Node> Tran_BadgeItemPar;

private:
    std::int32_t _selectId = 1;
    std::vector<plat::Ref<Sol_TeamBadge>> _teamBadges;
};

}  // namespace m3::team
