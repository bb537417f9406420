#pragma once

// Page_GiveUpConfirm: the confirmation of giving up a level from the pause menu. Its tips panel
// shows, press by press, what giving up would lose; the press after the last step ends the level
// as a loss (the streak reset on the highest or an endless level, the life at stake taken) and
// opens the level start screen as a retry. Closing it (or the back key) goes back to the battle.
//
// Main thread only.

#include "ui/framework/MyUIBase.h"

#include "platform/base/Ref.h"

namespace m3::plat {
class Button;
class Image;
class Node;
class Text;
}  // namespace m3::plat

namespace m3 {

class Sol_GiveUpTips;

class Page_GiveUpConfirm : public MyUIBase {
public:
    static constexpr std::int32_t RECORD_CONFIRM_BUTTON = 106;
    static constexpr std::int32_t RECORD_LIFE = 73;

    Page_GiveUpConfirm();

    ui::EWindowType WindowType() const override { return ui::EWindowType::Popup; }
    void OnLoadedUIObj() override;
    void InitData(const ui::WindowArgs& args) override;  // reads no argument
    void OnCloseBtnClick() override;                     // keep playing
    void OnRelease() override {}

    void OnCancelBtnClick();  // give up
    void LoadFrameWithLevelType();

    Sol_GiveUpTips* Tips() const { return _giveUpTips.get(); }

    plat::Ref<plat::Image> Img_Frame1;
    plat::Ref<plat::Image> Img_Frame2;
    plat::Ref<plat::Image> Img_Frame3;
    plat::Ref<plat::Text> Txt_Title;
    plat::Ref<plat::Button> Btn_Close;
    plat::Ref<plat::Button> Btn_Cancel;
    plat::Ref<plat::Node> Tran_GiveUpTips;

private:
    plat::Ref<Sol_GiveUpTips> _giveUpTips;
    bool _clicksBound = false;
    bool _settled = false;  // given up or gone back: later presses do nothing until the next opening
};

}  // namespace m3
