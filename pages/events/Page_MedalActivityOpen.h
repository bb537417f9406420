#pragma once

// Page_MedalActivityOpen: the medal race's intro: its picture, the play time left and a button to
// the next level. Opening it marks the intro seen for the cycle; the welcome flag plays the welcome
// effect.
//
// Main thread only.

#include "pages/rewards/BadgeWidgets.h"

#include "ui/framework/MyUIBase.h"

#include "platform/base/Ref.h"

#include <cstdint>

namespace m3::plat {
class Button;
class Node;
class Text;
}  // namespace m3::plat

namespace m3::events {

class Page_MedalActivityOpen : public MyUIBase {
public:
    static constexpr const char* kPageName = "Page_MedalActivityOpen";
    static constexpr const char* kWelcomeEffect = "fx_popWindow_wellcome";

    Page_MedalActivityOpen();
    ui::EWindowType WindowType() const override { return ui::EWindowType::Popup; }
    void OnLoadedUIObj() override;
    // args[0], a bool when given: the welcome flag.
    void InitData(const ui::WindowArgs& args) override;
    void OnRelease() override;
    void OnConfirmBtnClick();

    bool IsWelcome() const { return _welcome; }

    plat::Ref<plat::Node> Tran_Spine;
    plat::Ref<plat::Node> Tran_Effect;
    plat::Ref<plat::Button> Btn_Close;
    plat::Ref<plat::Node> Tran_Clock;
    plat::Ref<plat::Text> Txt_LeftTime;
    plat::Ref<plat::Button> Btn_Goto;
    plat::Ref<plat::Text> Txt_Price;

private:
    void OnTick(std::int64_t left);
    void ShowTimeEnd();

    plat::Ref<Sol_Clock_Yellow> _clock;
    bool _welcome = false;
};

}  // namespace m3::events
