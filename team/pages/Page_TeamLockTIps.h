#pragma once

// Page_TeamLockTIps: shown in place of the team window while teams are locked: the level that
// unlocks them (the "Page_Team" row of the system-unlock table). Main thread only.

#include "ui/framework/MyUIBase.h"

#include "platform/base/Ref.h"

#include <cstdint>

namespace m3::plat {
class Node;
class Text;
}  // namespace m3::plat

namespace m3::team {

class Page_TeamLockTIps : public MyUIBase {
public:
    static constexpr const char* kPageName = "Page_TeamLockTIps";
    static constexpr const char* kTeamSystem = "Page_Team";

    Page_TeamLockTIps();
    ui::EWindowType WindowType() const override { return ui::EWindowType::Popup; }
    void OnLoadedUIObj() override;
    void InitData(const ui::WindowArgs& args) override;  // no arguments
    void OnRelease() override {}

    // The unlock level of the team system; 0 (logged) without its row.
    static std::int32_t UnlockLevel();

    plat::Ref<plat::Node> Btn_Close;
    plat::Ref<plat::Node> Tran_Effect;
    plat::Ref<plat::Node> Tran_Tips_1;
    plat::Ref<plat::Text> Txt_Tips;
    plat::Ref<plat::Node> Tran_Tips_2;
};

}  // namespace m3::team
