/*
 * Binds and unbinds the game account's social account, leaving the vendor work to SDKManager and
 * the spinner, pages and server log-in to the installed LoginSDKServices. LoginSocial packs the
 * caller's callbacks into one shared closure, and a road that succeeds ends in handleSuccess,
 * which stores the binding before it asks for a new server log-in. LogoutSocial mostly goes the
 * other way: the vendor signs out first, then the binding is cleared and a server log-in is
 * requested without a credential. SetServices should come before either call, as the built-in
 * services carry out none of these requests.
 */
#include "sdk/login/LoginSDKManager.h"

#include "sdk/hub/SDKManager.h"

#include "core/log/LogUtil.h"
#include "core/util/EnumName.h"

namespace m3 {

namespace {

// Borrowed: the installed object must outlive its use here, or be replaced first; null brings back
// the fallback.
LoginSDKServices* g_services = nullptr;

// Without installed services nothing reaches a spinner, a page or the server.
class NoLoginServices final : public LoginSDKServices {
public:
    void ShowCircleLoadingMaxTime(float) override {}
    void CloseCircleLoading() override {}
    void RecordBindSocialAccount(const std::string&) override {}
    void BindSocialCount(ESocialType) override {}
    void RequestLogin(std::optional<std::string>) override {}
    void OpenPhoneNumberPage(std::shared_ptr<PagePhoneNumberLoginData>) override {
        LogUtil::LogError("LoginSDKManager: no page services, the phone page cannot open");
    }
    // With AllSDK and the three false answers below, IsShowSocialLogin gives false until real
    // services are installed.
    EChannelType ChannelType() const override { return EChannelType::AllSDK; }
    bool IsIPhone() const override { return false; }
    bool IsIos13() const override { return false; }
    bool IsEditor() const override { return false; }
};

std::string kindName(ESocialType type) {
    return std::string(NameOf(type));
}

// What a log-in call keeps for its callbacks.
struct LoginClosure {
    ESocialType type;
    LoginSDKManager::TextCallback loginSuccess;
    LoginSDKManager::TextCallback loginFailed;
    bool needSelfLogin;
};

// The id is written to the settings before RequestLogin, so that log-in starts with the binding
// already stored; the caller's callback comes last, after the spinner is closed. For facebook with
// UserId "42", an empty Token and needSelfLogin set, BindFB("42") runs and RequestLogin gets
// nullopt.
void handleSuccess(const LoginClosure& closure, const SDKLoginResult& result) {
    LoginSDKServices& services = LoginSDKManager::Services();
    services.RecordBindSocialAccount(kindName(closure.type));
    switch (closure.type) {
        case ESocialType::facebook: SettingsKeys::BindFB(result.UserId); break;
        case ESocialType::apple: SettingsKeys::BindApple(result.UserId); break;
        case ESocialType::wechatMiniGame: SettingsKeys::BindWeChatMiniGame(result.UserId); break;
        case ESocialType::wechat: SettingsKeys::BindWX(result.UserId); break;
        case ESocialType::PhoneNumber: SettingsKeys::BindPhoneNumberId(result.UserId); break;
        case ESocialType::none: break;
    }
    services.BindSocialCount(closure.type);
    if (closure.needSelfLogin)
        services.RequestLogin(result.Token.empty() ? std::nullopt : std::optional<std::string>(result.Token));
    services.CloseCircleLoading();
    if (closure.loginSuccess) closure.loginSuccess(result.UserId);
}

// A null result means there was no hub to try, and the caller then gets an empty error text.
void handleFailed(const LoginClosure& closure, const SDKLoginResult* result) {
    LoginSDKManager::Services().CloseCircleLoading();
    if (closure.loginFailed) closure.loginFailed(result != nullptr ? result->Error : std::string());
}

// Unbinding comes first so that the new log-in does not start with the old social id still in the
// settings.
void unbindAndLogIn() {
    SettingsKeys::UnbindSocialId();
    LoginSDKManager::Services().RequestLogin(std::nullopt);
}

}  // namespace

void LoginSDKManager::SetServices(LoginSDKServices* services) {
    g_services = services;
}

LoginSDKServices& LoginSDKManager::Services() {
    static NoLoginServices none;
    return g_services != nullptr ? *g_services : none;
}

void LoginSDKManager::LoginSocial(ESocialType socialType, TextCallback loginSuccess, TextCallback loginFailed,
                                  bool needSelfLogin) {
    if (LogUtil::CanShowLog())
        LogUtil::LogFormat("LoginSDKManager--Login,socialType = {0}", kindName(socialType));
    // Both lambdas share the closure, so the caller's callbacks live until the last copy is
    // dropped, which may be long after LoginSocial has returned.
    auto closure = std::make_shared<LoginClosure>(
        LoginClosure{socialType, std::move(loginSuccess), std::move(loginFailed), needSelfLogin});
    auto onSuccess = [closure](const SDKLoginResult& result) { handleSuccess(*closure, result); };
    auto onFailed = [closure](const SDKLoginResult& result) { handleFailed(*closure, &result); };
    SDKManager* hub = SDKManager::Instance();
    switch (socialType) {
        case ESocialType::facebook:
        case ESocialType::apple:
        case ESocialType::wechat:
            // Shown before the hub check because handleFailed closes the spinner on that path too.
            Services().ShowCircleLoadingMaxTime(kSpinnerSeconds);
            if (hub == nullptr) {
                handleFailed(*closure, nullptr);
                return;
            }
            if (socialType == ESocialType::facebook) hub->LoginFB(onSuccess, onFailed, needSelfLogin);
            if (socialType == ESocialType::apple) hub->LoginApple(onSuccess, onFailed, needSelfLogin);
            if (socialType == ESocialType::wechat) hub->LoginWX(onSuccess, onFailed, needSelfLogin);
            return;
        case ESocialType::PhoneNumber: {
            auto data = std::make_shared<PagePhoneNumberLoginData>();
            // The page takes no failure report, so loginFailed is never called on this road. No
            // spinner is opened here either, yet handleSuccess still asks to close one.
            data->HandleSuccess = onSuccess;
            Services().OpenPhoneNumberPage(std::move(data));
            return;
        }
        case ESocialType::none:
        case ESocialType::wechatMiniGame: break;
    }
    LogUtil::LogError("LoginSDKManager--Login error, error socialType,socialType = " + kindName(socialType));
}

void LoginSDKManager::LogoutSocial(ESocialType socialType, TextCallback logoutSuccess,
                                   TextCallback logoutFailed, const std::string& playerId) {
    if (LogUtil::CanShowLog())
        LogUtil::LogFormat("LoginSDKManager--LogoutSocial,socialType = {0}", kindName(socialType));
    if (Services().IsEditor()) {
        unbindAndLogIn();
        if (logoutSuccess) logoutSuccess("logoutSuccess_Editor");
        return;
    }
    SDKManager* hub = SDKManager::Instance();
    // Handed to the hub as its success callback, so the stored binding stays untouched until the
    // vendor's sign-out is reported.
    auto afterSdk = [logoutSuccess](const std::string& text) {
        unbindAndLogIn();
        if (logoutSuccess) logoutSuccess(text);
    };
    switch (socialType) {
        case ESocialType::facebook:
            if (hub != nullptr) hub->LogoutFacebook(afterSdk, logoutFailed, playerId);
            return;
        case ESocialType::apple:
            if (hub != nullptr) hub->LogoutApple(afterSdk, logoutFailed, playerId);
            return;
        case ESocialType::wechatMiniGame: SettingsKeys::UnbindSocialId(); return;
        case ESocialType::wechat:
        case ESocialType::PhoneNumber: afterSdk(std::string()); return;
        case ESocialType::none: break;
    }
    LogUtil::LogError("LoginSDKManager--LogoutSocial error, error socialType,socialType = " +
                      kindName(socialType));
}

// The channel is judged before the device: Amazon gives true on any device and WeChatMiniGame
// false even in the editor, while AllSDK gives true only in the editor or when IsIPhone and
// IsIos13 both hold.
bool LoginSDKManager::IsShowSocialLogin() const {
    const LoginSDKServices& services = Services();
    const EChannelType channel = services.ChannelType();
    if (channel == EChannelType::WeChatMiniGame) return false;
    if (channel == EChannelType::VRDA || channel == EChannelType::Amazon || channel == EChannelType::China)
        return true;
    return (services.IsIPhone() && services.IsIos13()) || services.IsEditor();
}

void LoginSDKManager::DoAutoLoginCheck() {
    LogUtil::Log("DoAutoLoginCheck!");
}

}  // namespace m3
