#include "sdk/login/AppleSignInSDK.h"

#include "sdk/hub/SdkEnvironment.h"

#include "core/log/LogUtil.h"

#include "platform/sdk/SocialLoginSdk.h"

namespace m3 {

namespace {

std::string codeName(const plat::sdk::AppleError& error) {
    return plat::sdk::AppleErrorCodeName(error.code);
}

}  // namespace

void AppleSignInSDK::OnCreate() {
    LogUtil::Log("AppleSignInSDK--Init");
    _isInitialized = true;
    plat::sdk::AppleAuthSdk& client = Env().Vendors().apple;
    if (!client.isSupported()) return;
    _appleAuthManager = &client;
    client.setCredentialsRevokedCallback([](const std::string& text) {
        LogUtil::Log("AppleSignInSDK--AppleSignInSDK Received revoked callback " +
                     LogUtil::ShortText(text, 200));
    });
}

void AppleSignInSDK::OnUpdate() {
    if (_appleAuthManager != nullptr) _appleAuthManager->update();
}

void AppleSignInSDK::Login(LoginCallback loginSuccess, LoginCallback loginFailed) {
    LogUtil::Log("AppleSignInSDK--Login start!!!");
    SDKLoginResult result;
    if (!Env().IsMobileDevice()) {
        result.IsLogin = true;
        result.UserId = std::string(kEditorTestId);
        if (loginSuccess) loginSuccess(result);
        return;
    }
    // Without a client the call has nowhere to go: no answer comes and the caller's spinner ends it.
    if (_appleAuthManager == nullptr) return;
    _appleAuthManager->loginWithAppleId(
        true, true,
        [loginSuccess](const std::optional<plat::sdk::AppleCredential>& credential) {
            if (!credential || !credential->isAppleId) return;  // another credential kind: no report
            SDKLoginResult ok;
            ok.UserId = credential->user;
            ok.Token = credential->identityToken;
            ok.IsLogin = true;
            LogUtil::Log("AppleSignInSDK--OnLoginAppleSuccess!!! userId = " + ok.UserId);
            if (loginSuccess) loginSuccess(ok);
        },
        [loginFailed](const plat::sdk::AppleError& error) {
            SDKLoginResult failed;
            failed.IsLogin = false;
            failed.Error = codeName(error) + "     " + error.localizedDescription;
            LogUtil::Log("AppleSignInSDK--OnLoginAppleFailed!!! error = " + codeName(error) + " " +
                         LogUtil::ShortText(error.localizedDescription, 200));
            if (loginFailed) loginFailed(failed);
        });
}

void AppleSignInSDK::Logout(ErrorCallback logoutSuccess, ErrorCallback, const std::string&) {
    if (logoutSuccess) logoutSuccess(std::string());
}

void AppleSignInSDK::CheckCredentialStatusForUserId(const std::string& appleUserId) {
    if (_appleAuthManager == nullptr) return;
    _appleAuthManager->getCredentialState(
        appleUserId, [](plat::sdk::AppleCredentialState) {},
        [](const plat::sdk::AppleError& error) {
            LogUtil::LogWarning("AppleSignInSDK Error while trying to get credential state " +
                                codeName(error) + " " + LogUtil::ShortText(error.localizedDescription, 200));
        });
}

void AppleSignInSDK::AttemptQuickLogin(std::function<void(bool, const std::string&)> callBack) {
    if (_appleAuthManager == nullptr) return;
    _appleAuthManager->quickLogin(
        [callBack](const std::optional<plat::sdk::AppleCredential>& credential) {
            if (!credential || !credential->isAppleId) return;
            if (callBack) callBack(true, credential->user);
        },
        [callBack](const plat::sdk::AppleError& error) {
            LogUtil::LogWarning("AppleSignInSDK Quick Login Failed " + codeName(error) + " " +
                                LogUtil::ShortText(error.localizedDescription, 200));
            if (callBack) callBack(false, "fail");
        });
}

}  // namespace m3
