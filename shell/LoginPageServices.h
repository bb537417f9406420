#pragma once

// LoginPageServices: what the log-in, social and conflict pages ask of the social log-in, the
// real-name service and the analytics hub. Those libraries come later; until one is installed
// the built-in answers are a desktop build's without them: no social log-in offered (a log-in or
// log-out asked for fails at once), the real-name log-in succeeds at once (a press of start never
// waits on it), no user-type limits, nothing recorded. The real-name data (user id, card number,
// phone) is handed over, never logged.
//
// Main thread only. Install borrows; tests install a recording fake and drop it at the end.

#include "core/config/GameConfig.h"
#include "core/storage/SettingsKeys.h"

#include <any>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace m3 {

// The argument of "Page_SocialLoginResult".
struct LoginSocialResult {
    ESocialType SocialType = ESocialType::none;
    bool IsLoginSuccess = false;
    bool NeedSelfLogin = false;
    bool IsFirstBindFB = false;
    std::function<void()> OnLoginSuccess;
    std::function<void()> OnLoginFailed;
};

class LoginPageServices {
public:
    using Done = std::function<void()>;
    using RealNameDone = std::function<void(bool success, std::int32_t code, const std::string& msg)>;

    virtual ~LoginPageServices() = default;

    static LoginPageServices& Current();  // the installed one, else the built-in answers
    static void Install(LoginPageServices* services);

    // ---- Social log-in ----
    virtual bool IsShowSocialLogin() { return false; }
    virtual void DoAutoLoginCheck() {}
    // needLogin: the game's own server log-in follows the social one.
    virtual void LoginSocial(ESocialType type, Done success, Done failure, bool needLogin);
    virtual void LogoutSocial(ESocialType type, Done success);

    // ---- Real-name service (the China channel) ----
    virtual bool AntiAddictionIsLogin() { return false; }
    virtual void AntiAddictionLogin(const std::string& userId, RealNameDone done);
    virtual void ShowNativeRegisterUI() {}
    virtual void SetAntiAddctionForceQuit(Done handler) { (void)handler; }
    virtual std::int32_t GetAntiAddctionUserType() { return 0; }
    virtual std::int64_t GetAntiAddctionLeftTime() { return INT64_MAX; }
    virtual bool IsWXLoginEnabled() { return false; }

    // ---- Analytics and consent ----
    virtual void RecordFuctionBtnClick(std::int32_t sundryType) { (void)sundryType; }
    // Asks the consent platform for its state (start-up, on VRDA).
    virtual void UMPRequestInfo() {}

    // ---- Device ----
    virtual bool IsAndroid();
    virtual bool IsIos13();
    virtual bool IsEditor() { return false; }
    // Apple sign-in: not on Android, from iOS 13, or in the editor.
    bool IsAppleAllowed() { return (!IsAndroid() && IsIos13()) || IsEditor(); }

    // The channel settings asset's channel (AllSDK without one); regional: China or WeChatMiniGame.
    static EChannelType ChannelType();
    // A ConfigGlobal value as a whole number; a missing or malformed one is logged and reads as 0.
    static std::int32_t GlobalInt(std::string_view key);
    static bool IsRegionalChannel();

    // Opens a page by name when its class exists; a page that has not landed yet is logged and
    // opens nothing.
    static bool OpenPageIfExists(std::string_view name, const std::vector<std::any>& args = {});
};

}  // namespace m3
