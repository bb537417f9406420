#pragma once

// Page_LoginSocial: the social log-in and log-out page. On China it offers phone-number, Apple and
// WeChat log-in behind an agreement tick, or shows the bound account with its log-out; on VRDA and
// Amazon it offers Facebook and Apple. The frame grows with the items shown. The first-binding
// gold line shows only while the player still has that award to receive.
//
// Arguments: [0] success action (a parameterless action, else none), [1] needLogin (bool),
// [2] fromSetting (bool, optional: a successful log-out then closes the page).
//
// Main thread only.

#include "ui/framework/MyUIBase.h"

#include "core/storage/SettingsKeys.h"

#include "platform/base/Ref.h"

#include <cstdint>
#include <functional>
#include <string>

namespace m3::plat {
class Image;
class Node;
class Text;
}  // namespace m3::plat

namespace m3 {

struct LoginSocialResult;

class Page_LoginSocial : public MyUIBase {
public:
    static constexpr float BASE_HEIGHT = 375.0f;
    static constexpr float FRAME_WIDTH = 1010.0f;
    static constexpr float SPACING_BOUND = 50.0f;
    static constexpr float SPACING_UNBOUND = 35.0f;

    Page_LoginSocial();

    ui::EWindowType WindowType() const override { return ui::EWindowType::Popup; }
    void InitData(const ui::WindowArgs& args) override;
    void OnRelease() override {}
    void OnAutoLoadedUIObj() override;

    void RefreshFrame();
    void RefreshSocialInfo(ESocialType type);
    void DoSocialLoginCheck(ESocialType type);
    void OnLogoutClick(ESocialType type);
    void OnAgreeBtnClick();
    // "(\d{3})\d{4}(\d{4})" replaced by "$1****$2", everywhere in the text.
    static std::string MaskPhoneNumber(const std::string& number);
    // The record of a log-in button's press; 0 for a type that has none.
    static std::int32_t RecordOf(ESocialType type);

    // What both social pages share. Their arguments: [0] success action, [1] needLogin.
    struct LoginArgs {
        std::function<void()> onSuccess;
        bool needLogin = false;
    };
    static LoginArgs ReadLoginArgs(const ui::WindowArgs& args);
    // A log-in through the SDK: either way the result page opens with result (its outcome set), a
    // success then runs onSuccess, and the button's press is recorded. The log line shows the
    // outcome with the page's own third field (its name and value).
    static void RunSocialLogin(ESocialType type, LoginSocialResult result,
                               const std::function<void()>& onSuccess, bool needLogin, const char* shownName,
                               bool shownValue);

    float FrameHeight() const { return frameHeight_; }
    bool IsAgree() const { return _isAgree; }

    plat::Ref<plat::Image> Img_Frame;
    plat::Ref<plat::Node> Tran_Items;
    plat::Ref<plat::Text> Txt_LoginGlobalTips;
    plat::Ref<plat::Text> Txt_LoginChinaTips;
    plat::Ref<plat::Text> Txt_LoginSocialTips;
    plat::Ref<plat::Text> Txt_LoginSocialName;
    plat::Ref<plat::Node> Btn_LoginFB;
    plat::Ref<plat::Node> Tran_FirstLoginFB;
    plat::Ref<plat::Text> Txt_Gold;
    plat::Ref<plat::Node> Btn_LoginApple;
    plat::Ref<plat::Node> Btn_LoginPhoneNumber;
    plat::Ref<plat::Node> Btn_LoginWX;
    plat::Ref<plat::Node> Btn_LogoutApple;
    plat::Ref<plat::Node> Btn_LogoutWechat;
    plat::Ref<plat::Node> Btn_LogoutPhoneNumber;
    plat::Ref<plat::Node> Tran_LoginChinaRule;
    plat::Ref<plat::Node> Btn_LoginChinaRule;
    plat::Ref<plat::Image> Img_LoginChinaRuleCheck;
    plat::Ref<plat::Node> Btn_ServiceClause;
    plat::Ref<plat::Node> Btn_PrivacyPolicy;
    plat::Ref<plat::Node> Btn_Close;

private:
    void ShowItem(plat::Node* item, float& height);
    void SetSpacing(float spacing);

    std::function<void()> _handleSuccess;
    bool _needLogin = false;
    bool _fromSetting = false;
    float _itemDis = 35.0f;
    bool _isAgree = false;
    float frameHeight_ = BASE_HEIGHT;
};

}  // namespace m3
