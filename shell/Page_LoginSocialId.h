#pragma once

// Page_LoginSocialId: the save-your-progress page of the channels other than China: Facebook and
// Apple log-in, with the first-binding gold line while that award is still to be had.
//
// Arguments: [0] success action (a parameterless action, else none), [1] needLogin (bool).
//
// Main thread only.

#include "ui/framework/MyUIBase.h"

#include "core/storage/SettingsKeys.h"

#include "platform/base/Ref.h"

#include <functional>

namespace m3::plat {
class Node;
class Text;
}  // namespace m3::plat

namespace m3 {

class Page_LoginSocialId : public MyUIBase {
public:
    Page_LoginSocialId();

    ui::EWindowType WindowType() const override { return ui::EWindowType::Popup; }
    void InitData(const ui::WindowArgs& args) override;
    void OnRelease() override {}
    void OnAutoLoadedUIObj() override;

    void UpdateUI();
    void DoSocialLogin(ESocialType type);
    bool IsFirstBindFB() const { return _isFirstBindFB; }

    plat::Ref<plat::Node> Btn_Close;
    plat::Ref<plat::Text> Txt_Tips;
    plat::Ref<plat::Text> Txt_Award;
    plat::Ref<plat::Node> Btn_LoginFB;
    plat::Ref<plat::Node> Tran_GiftWithFB;
    plat::Ref<plat::Node> Btn_LoginApple;

private:
    std::function<void()> _handleSuccess;
    bool _needLogin = false;
    bool _isFirstBindFB = false;
};

}  // namespace m3
