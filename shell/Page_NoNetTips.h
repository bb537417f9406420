#pragma once

// Page_NoNetTips: the one-button dialog of network failures, with the title, text and button
// label its opener gives (localisation keys) and an action run after OK has closed it. While its
// frame animates in, window input is blocked; the block ends when the animation ends, when the
// page is released, and after MAX_BLOCK_TIME at most, so a missing animation never leaves the
// game deaf.
//
// Main thread only.

#include "ui/framework/MyUIBase.h"

#include "platform/base/Ref.h"

#include <functional>

namespace m3::plat {
class Node;
class Text;
}  // namespace m3::plat

namespace m3 {

class Page_NoNetTips : public MyUIBase {
public:
    static constexpr const char* IN_ANIMATION = "Commonpanel_in_Anim";
    static constexpr float MAX_BLOCK_TIME = 2.0f;  // seconds of real time

    Page_NoNetTips();

    ui::EWindowType WindowType() const override { return ui::EWindowType::Popup; }
    void InitData(const ui::WindowArgs& args) override;
    void OnRelease() override;
    void OnAutoLoadedUIObj() override;

    void OnOkBtnClick();
    bool IsBlockingInput() const { return blocking_; }

    plat::Ref<plat::Node> Tran_Frame;
    plat::Ref<plat::Text> Txt_Title;
    plat::Ref<plat::Text> Txt_Tips;
    plat::Ref<plat::Node> Btn_Ok;
    plat::Ref<plat::Text> Txt_CenterBtn;
    plat::Ref<plat::Node> Btn_Close;

private:
    void PlayInAnimation();
    void Unblock();

    std::function<void()> _handleCnter;
    bool blocking_ = false;
};

}  // namespace m3
