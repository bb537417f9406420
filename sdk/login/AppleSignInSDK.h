#pragma once

// AppleSignInSDK: the hub's Sign in with Apple adapter, over the client where the platform has
// one. Answers arrive through the client's per-frame pump. A log-in reports the user id and the
// identity token as the credential the game server checks; the token is never logged or kept.
// Off a device (a test build's setting only) log-in answers a fixed test id. Main thread only.

#include "sdk/hub/SDKBase.h"

#include <functional>
#include <string>
#include <string_view>

namespace m3::plat::sdk {
class AppleAuthSdk;
}

namespace m3 {

class AppleSignInSDK : public SDKBase {
public:
    static constexpr std::string_view kClassName = "AppleSignInSDK";
    static constexpr std::string_view kEditorTestId = "editor-test-apple";

    std::string_view ClassName() const override { return kClassName; }
    void OnCreate() override;
    void OnUpdate() override;
    void Login(LoginCallback loginSuccess, LoginCallback loginFailed) override;
    void Logout(ErrorCallback logoutSuccess, ErrorCallback logoutFailed,
                const std::string& playerId) override;

    void CheckCredentialStatusForUserId(const std::string& appleUserId);
    void AttemptQuickLogin(std::function<void(bool, const std::string&)> callBack);

    bool HasClient() const { return _appleAuthManager != nullptr; }

private:
    plat::sdk::AppleAuthSdk* _appleAuthManager = nullptr;
};

}  // namespace m3
