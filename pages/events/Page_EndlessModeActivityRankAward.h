#pragma once

// Page_EndlessModeActivityRankAward: the settled endless-mode room: the standings, the own place
// and its award, and Claim or Continue. The award is granted once per cycle and room, the room left
// in the grant's own save, before the page moves; Claim is off from the first tap.
//
// Main thread only.

#include "pages/events/LoopList_EndlessModeRank.h"
#include "pages/events/RankingStandings.h"
#include "pages/events/Sol_EndlessModeActivityRank.h"
#include "pages/rewards/BadgeWidgets.h"

#include "ui/framework/MyUIBase.h"

#include "core/app/Message.h"

#include "platform/base/Ref.h"

#include <any>
#include <cstdint>
#include <memory>
#include <string>

namespace m3::plat {
class Button;
class Node;
class Text;
}  // namespace m3::plat

namespace m3 {
class Sol_Award_EndlessMode;
}

namespace m3::events {

struct ClaimedAward;

// The award page a claimed place award opens and what it is opened with.
struct AwardOpening {
    std::string Page;
    std::any Arg;
};

class Page_EndlessModeActivityRankAward : public MyUIBase {
public:
    static constexpr const char* kPageName = "Page_EndlessModeActivityRankAward";
    static constexpr const char* kCityPage = "Page_City";
    static constexpr const char* kBoxPage = "Page_AwardBoxOpen";
    static constexpr const char* kGeneralPage = "Page_AwardGeneral";
    static constexpr float PLAYER_HEIGHT = 223.0f;
    using Standings =
        RankingStandings<LoopList_EndlessModeRank, Sol_EndlessModeActivityRank, EndlessModeRoomPlayerData>;

    Page_EndlessModeActivityRankAward();
    ui::EWindowType WindowType() const override { return ui::EWindowType::FullScreen; }
    void OnLoadedUIObj() override;
    void InitData(const ui::WindowArgs& args) override;  // no arguments
    void OnRelease() override;
    void HandleOnScreenClick() override { _standings.OnScreenClick(); }

    // The general award page flying the awards in from the reward slot for a plain award, the box
    // page with the kind's skin for a box.
    static AwardOpening OpeningOf(const ClaimedAward& claim, plat::Vec3 from);

    void OnClaimBtnClick();
    void OnContinueBtnClick();

    bool IsRefreshData = false;
    Standings& GetStandings() { return _standings; }
    bool IsLoading() const { return _loading; }

    plat::Ref<plat::Node> SafePanel;
    plat::Ref<plat::Node> Mask;
    plat::Ref<plat::Node> Tran_Scroll;
    plat::Ref<plat::Node> Tran_Top;
    plat::Ref<plat::Node> Tran_Clock;
    plat::Ref<plat::Text> Txt_Rank;
    plat::Ref<plat::Node> Img_RewardBg;
    plat::Ref<plat::Node> Tran_Reward;
    plat::Ref<plat::Text> Txt_RewardCount;
    plat::Ref<plat::Node> Tran_Loading;
    plat::Ref<plat::Node> Tran_Bottom;
    plat::Ref<plat::Button> Btn_Claim;
    plat::Ref<plat::Button> Btn_Continue;
    plat::Ref<plat::Node> Tran_TeamInfoTips;

private:
    void OnRoomMessage(const IMessage& message);
    void SetLoading(bool on);
    void LoadButtons();

    Standings _standings;
    plat::Ref<Sol_Clock_Yellow> _clock;
    plat::Ref<Sol_Award_EndlessMode> _awardEndlessMode;
    std::shared_ptr<Activity_EndlessMode> _endlessModeActivityData;
    bool _loading = false;
    bool _leaving = false;  // Claim or Continue was tapped: no second one
};

}  // namespace m3::events
