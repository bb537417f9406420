/*
 * Shows the log-in buttons and the first-binding award line, then hands the chosen log-in to code
 * shared with Page_LoginSocial. InitData reads the arguments through ReadLoginArgs and calls
 * UpdateUI, which reads the award state into _isFirstBindFB. DoSocialLogin later uses that same
 * flag, so what the player saw and what the result reports agree.
 */
#include "shell/Page_LoginSocialId.h"

#include "shell/LoginPageServices.h"
#include "shell/PageHelpers.h"
#include "shell/Page_LoginSocial.h"

#include "data/UserDataManager.h"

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
    Page_LoginSocial::LoginArgs login = Page_LoginSocial::ReadLoginArgs(args);
    _handleSuccess = std::move(login.onSuccess);
    _needLogin = login.needLogin;
    UpdateUI();
}

void Page_LoginSocialId::UpdateUI() {
    const UserDataManager* user = UserDataManager::instance();
    // Without a user manager the award counts as not available, and the page takes the plain
    // layout.
    _isFirstBindFB = user && user->IsHaveSocialBindAward();
    SetActive(Tran_GiftWithFB, _isFirstBindFB);
    if (_isFirstBindFB) {
        if (Txt_Award.alive()) {
            Txt_Award->node().setActive(true);
            DisplayExtensions::SetStr(*Txt_Award, "login_feedback_cion",
                                      {LoginPageServices::GlobalInt("FirstBindFBGoldCount")});
        }
    } else {
        // With no award line shown, the tip moves to its parent's origin.
        if (Txt_Tips.alive()) SetLocalPosition(Txt_Tips->node(), {0.0f, 0.0f, 0.0f});
        if (Txt_Award.alive()) Txt_Award->node().setActive(false);
    }
    SetActive(Btn_LoginApple, LoginPageServices::Current().IsAppleAllowed());
    // This comes last and only ever hides, so the award branch above cannot bring the button back
    // on a regional channel.
    if (LoginPageServices::IsRegionalChannel()) SetActive(Btn_LoginFB, false);
}

void Page_LoginSocialId::DoSocialLogin(ESocialType type) {
    LoginSocialResult result;
    // The flag is the one taken when the page was filled, not read again after the log-in.
    result.IsFirstBindFB = _isFirstBindFB;
    Page_LoginSocial::RunSocialLogin(type, std::move(result), _handleSuccess, _needLogin, "isFirstLoginFB",
                                     _isFirstBindFB);
}

}  // namespace m3
