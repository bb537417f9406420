#pragma once

// Permanent_Tips: the message box: a title, a text and one button (center) or two (left and
// right), plus a close button. Every text is a localisation key (the message's with its format
// arguments, if any). One slot: a Show while the box is
// up rebuilds it in place. A button click plays the closing step, closes the box and then runs its
// callback (read before the close, which drops all three); the close button runs the center
// callback first and then closes. The back key closes it without a callback.
//
// The frame is 1056 wide and the text's height + 660 high, at least 900, set at the end of the
// frame the text was laid out in; an empty text keeps the previous text and frame.

#include "ui/framework/SingletonWindow.h"

#include "core/app/LocalizeHandler.h"

#include "platform/base/Ref.h"
#include "platform/loop/Task.h"
#include "platform/scene/Node.h"
#include "platform/ui/Text.h"

#include <functional>
#include <string>

namespace m3::ui {

class Permanent_Tips : public plat::Cloneable<Permanent_Tips, SingletonWindow<Permanent_Tips>> {
public:
    using Callback = std::function<void()>;
    using SingletonWindow::Show;

    static constexpr float kFrameWidth = 1056.0f;
    static constexpr float kFrameExtraHeight = 660.0f;
    static constexpr float kFrameMinHeight = 900.0f;

    EWindowType WindowType() const override { return EWindowType::Tips; }
    bool IsCallSystemBack() const override { return true; }
    bool IsBlockSystemBack() const override { return true; }

    void Show(const std::string& title, const std::string& tips, Callback handleLeft, Callback handleRight,
              const std::string& left, const std::string& right);
    void Show(const std::string& tips, Callback handleLeft, Callback handleRight, const std::string& left,
              const std::string& right);
    void Show(const std::string& title, const std::string& tips, Callback handleCenter,
              const std::string& center, const LocalizeParams& params = {});
    void Show(const std::string& tips, Callback handleCenter, const std::string& center);
    void SetTitle(const std::string& title);
    void ShowCloseBtn(bool isTrue);

    void OnLeftBtnClick();
    void OnRightBtnClick();
    void OnCenterBtnClick();
    void OnCloseBtnClick();

    static float FrameHeight(float textHeight);

protected:
    void awake() override;
    void OnClose() override;

private:
    void Reset();
    void LayoutMessage(const std::string& tips, const LocalizeParams& params = {});
    plat::Task SizeFrameAtEndOfFrame();
    void SetKeyText(const plat::Ref<plat::Text>& text, const std::string& key);
    void CloseThen(Callback callback);

    Callback _handleLeft;
    Callback _handleRight;
    Callback _handleCnter;
    plat::Ref<plat::Node> Tran_Frame, Img_Frame_OneBtn, Tran_OneBtn, Btn_Center, Img_Frame_TwoBtn,
        Tran_TwoBtn, Btn_Left, Btn_Right, Btn_Close, Tran_Title;
    plat::Ref<plat::Text> Txt_Center, Txt_LeftBtn, Txt_RightBtn, Txt_Title, Txt_TipsContent;
};

}  // namespace m3::ui
