#include "shell/Page_LoginSocialId.h"

#include "shell/LoginPageServices.h"
#include "shell/PageHelpers.h"
#include "shell/Page_LoginSocial.h"

#include "data/UserDataManager.h"

#include "core/log/LogUtil.h"
#include "core/util/DisplayUtil.h"

#include "platform/scene/Node.h"
#include "platform/ui/Text.h"

namespace m3 {

Page_LoginSocialId::Page_LoginSocialId() {
    IsCallSystemBack = true;
    IsPlayCommonInAnimation = true;
    IsShowShade = true;
    IsPlayShadeInAnimation = true;
    DeclareView("Btn_Close", "Tran_Frame/Btn_Close", Btn_Close);
    DeclareView("Txt_Tips", "Tran_Frame/Txt_Tips", Txt_Tips);
    DeclareView("Txt_Award", "Tran_Frame/Txt_Award", Txt_Award);
    DeclareView("Btn_LoginFB", "Tran_Frame/Btn_LoginFB", Btn_LoginFB);
    DeclareView("Tran_GiftWithFB", "Tran_Frame/Btn_LoginFB/Tran_GiftWithFB", Tran_GiftWithFB);
    DeclareView("Btn_LoginApple", "Tran_Frame/Btn_LoginApple", Btn_LoginApple);
}

void Page_LoginSocialId::OnAutoLoadedUIObj() {
    BindClick(Btn_LoginFB, *this, "LoginFB", [this] { DoSocialLogin(ESocialType::facebook); });
    BindClick(Btn_LoginApple, *this, "LoginApple", [this] { DoSocialLogin(ESocialType::apple); });
    BindClick(Btn_Close, *this, &Page_LoginSocialId::OnCloseBtnClick);
}

void Page_LoginSocialId::InitData(const ui::WindowArgs& args) {
    _handleSuccess = {};
    if (!args.empty())
        if (const auto* action = std::any_cast<std::function<void()>>(&args[0])) _handleSuccess = *action;
    _needLogin = args.size() > 1 && std::any_cast<bool>(&args[1]) && *std::any_cast<bool>(&args[1]);
    UpdateUI();
}

void Page_LoginSocialId::UpdateUI() {
    const UserDataManager* user = UserDataManager::instance();
    _isFirstBindFB = user && user->IsHaveSocialBindAward();
    SetActive(Tran_GiftWithFB, _isFirstBindFB);
    if (_isFirstBindFB) {
        if (Txt_Award.alive()) {
            Txt_Award->node().setActive(true);
            DisplayExtensions::SetStr(*Txt_Award, "login_feedback_cion",
                                      {LoginPageServices::GlobalInt("FirstBindFBGoldCount")});
        }
    } else {
        if (Txt_Tips.alive()) SetLocalPosition(Txt_Tips->node(), {0.0f, 0.0f, 0.0f});
        if (Txt_Award.alive()) Txt_Award->node().setActive(false);
    }
    SetActive(Btn_LoginApple, LoginPageServices::Current().IsAppleAllowed());
    if (LoginPageServices::IsRegionalChannel()) SetActive(Btn_LoginFB, false);
}

void Page_LoginSocialId::DoSocialLogin(ESocialType type) {
    LoginPageServices& sdk = LoginPageServices::Current();
    const bool first = _isFirstBindFB;
    const std::function<void()> onSuccess = _handleSuccess;
    auto show = [type, first](bool success) {
        LogUtil::LogFormat("ShowResult,socialType = {0},success = {1},isFirstLoginFB = {2}",
                           static_cast<std::int32_t>(type), success, first);
        LoginSocialResult result;
        result.SocialType = type;
        result.IsLoginSuccess = success;
        result.IsFirstBindFB = first;
        LoginPageServices::OpenPageIfExists("Page_SocialLoginResult", {result});
    };
    sdk.LoginSocial(
        type,
        [show, onSuccess] {
            show(true);
            if (onSuccess) onSuccess();
        },
        [show] { show(false); }, _needLogin);
    sdk.RecordFuctionBtnClick(Page_LoginSocial::RecordOf(type));
}

}  // namespace m3
