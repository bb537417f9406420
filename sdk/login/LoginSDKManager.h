#pragma once

// LoginSDKManager: the one entry the log-in and settings pages use to bind the game account to a
// social account and to unbind it. It picks the road by kind (Facebook and Apple through the hub,
// the phone number through its page; WeChat is switched off), shows the spinner for at most 20 s,
// records the binding, keeps the kind and id in the stored settings, counts the binding in the
// player data and, when asked, logs in to the game server again carrying the road's credential so
// that the server can check the binding. The credential is handed straight to that log-in: never
// logged, never stored. Main thread only.

#include "sdk/hub/SDKLoginResult.h"

#include "core/app/SingletonBehaviour.h"
#include "core/config/GameConfig.h"
#include "core/storage/SettingsKeys.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace m3 {

// What the phone-number page is opened with: its success report.
struct PagePhoneNumberLoginData {
    std::function<void(const SDKLoginResult&)> HandleSuccess;
};

// What the manager reaches outside the hub; the game installs its own, tests theirs.
class LoginSDKServices {
public:
    virtual ~LoginSDKServices() = default;
    virtual void ShowCircleLoadingMaxTime(float seconds) = 0;
    virtual void CloseCircleLoading() = 0;
    virtual void RecordBindSocialAccount(const std::string& socialType) = 0;
    virtual void BindSocialCount(ESocialType type) = 0;  // the player data's binding counter
    // The game server log-in, without reply handler or loading display.
    virtual void RequestLogin(std::optional<std::string> socialCredential) = 0;
    virtual void OpenPhoneNumberPage(std::shared_ptr<PagePhoneNumberLoginData> data) = 0;
    virtual EChannelType ChannelType() const = 0;
    virtual bool IsIPhone() const = 0;
    virtual bool IsIos13() const = 0;
    virtual bool IsEditor() const = 0;  // a test build's setting only
};

class LoginSDKManager : public SingletonBehaviour<LoginSDKManager> {
public:
    static constexpr float kSpinnerSeconds = 20.0F;
    using TextCallback = std::function<void(const std::string&)>;

    // Borrowed; none: the built-in answers of the running game.
    static void SetServices(LoginSDKServices* services);
    static LoginSDKServices& Services();

    void LoginSocial(ESocialType socialType, TextCallback loginSuccess, TextCallback loginFailed,
                     bool needSelfLogin);
    void LogoutSocial(ESocialType socialType, TextCallback logoutSuccess, TextCallback logoutFailed,
                      const std::string& playerId);
    bool IsShowSocialLogin() const;
    void DoAutoLoginCheck();
};

}  // namespace m3
