#pragma once

// SDKManager: the one owner of every vendor-SDK adapter, in the build's order (SdkAdapters.def),
// and the façade the rest of the game calls: social log-in and log-out, the attribution ids, the
// social profile and friends, support, consent, the anti-addiction queries (fixed answers here),
// WeChat log-in (switched off) and the language change.
//
// Adapters that need the player's consent (the trackers) are made at once but started only on
// StartConsentedSDKs(); the analytics recorder calls it once consent is granted.
// Main thread only.

#include "sdk/hub/SDKBase.h"

#include "core/log/LogUtil.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace m3 {

class ADJustSDK;
class AIHelpSDK;

class SDKManager {
public:
    struct AdapterEntry {
        std::string_view name;
        std::function<std::unique_ptr<SDKBase>()> make;
    };
    // The build's adapters, in order.
    static std::vector<AdapterEntry> BuildAdapters();

    explicit SDKManager(std::shared_ptr<SdkEnvironment> env,
                        std::vector<AdapterEntry> adapters = BuildAdapters());
    ~SDKManager();
    SDKManager(const SDKManager&) = delete;
    SDKManager& operator=(const SDKManager&) = delete;

    // The shared hub of the running game; none outside it.
    static SDKManager* Instance();
    static void SetInstance(SDKManager* hub);

    const std::vector<std::unique_ptr<SDKBase>>& SDKList() const { return sdkList_; }
    SdkEnvironment& Env() const { return *env_; }
    const std::shared_ptr<SdkEnvironment>& SharedEnv() const { return env_; }

    // Runs the creation hook of every adapter that waits for consent, in list order; once.
    void StartConsentedSDKs();
    bool ConsentedSDKsStarted() const { return consentedStarted_; }
    // The frame step: due timers, then each adapter's frame hook.
    void Update() {
        env_->RunDueTimers();
        for (const auto& sdk : sdkList_) sdk->OnUpdate();
    }

    template <class T>
    T* GetSDK() const {
        for (const auto& sdk : sdkList_) {
            if (typeid(*sdk) == typeid(T)) return static_cast<T*>(sdk.get());
        }
        LogUtil::LogError(std::string("SDKManager--GetSDK error,") + std::string(T::kClassName) +
                          " is not exsit in SDKList!Please check define symbols!");
        return nullptr;
    }

    ADJustSDK* AdjustSdk() const { return adjust_; }
    AIHelpSDK* AIHelpSdk() const { return aiHelp_; }
    SDKBase* FacebookSdk() const { return facebook_; }
    SDKBase* AppleSDK() const { return apple_; }
    SDKBase* MaxSDK() const { return max_; }
    SDKBase* GetLoginSDK() const { return facebook_; }
    SDKBase* GetAdsSDK() const { return max_; }

    void UpdateLanguage(ELanguageType t);

    bool IsAppleSignInEnabled() const { return true; }
    bool IsAdjustEnabled() const { return true; }
    bool IsGameAnalyticsEnabled() const { return true; }
    bool IsFacebookEnabled() const { return true; }
    bool IsMaxSDKEnabled() const { return true; }
    bool IsAIHelpEnabled() const { return true; }
    bool IsToBidSDKEnabled() const { return false; }
    bool IsAntiAddictionEnabled() const { return false; }
    bool IsWXLoginEnabled() const { return false; }

    // ---- Social log-in ----
    using LoginCallback = SDKBase::LoginCallback;
    using TextCallback = SDKBase::ErrorCallback;
    void LoginFB(LoginCallback loginSuccess, LoginCallback loginFailed, bool needSelfLogin);
    void LoginApple(LoginCallback loginSuccess, LoginCallback loginFailed, bool needSelfLogin);
    // Switched off: logs and calls loginFailed with an empty result.
    void LoginWX(LoginCallback loginSuccess, LoginCallback loginFailed, bool needSelfLogin);
    void LogoutFacebook(TextCallback logoutSuccess, TextCallback logoutFailed, const std::string& playerId);
    void LogoutApple(TextCallback logoutSuccess, TextCallback logoutFailed, const std::string& playerId);
    void LogoutWX(TextCallback, TextCallback, const std::string&) {}

    // ---- Attribution ids and social profile ----
    std::string GetAdjustADID() const;
    std::string GetAdjustIDFA() const;
    std::string GetAdjustGPSADID() const;
    std::string GetAdjustNetwork() const;
    std::string GetAdjustadgroup() const;
    std::string GetAdjustCampaign() const;
    std::string GetOAID() const { return {}; }
    void SetOAIDListener(std::function<void(const std::string&)>) {}

    // ---- Support and consent ----
    void CallRobot();
    void CallManual();
    void CallFAQ();
    void UMPRequestInfo();
    bool UMPGetAvailable();
    void UMPPresentForm();
    void UMPReset();

    // ---- Anti-addiction: fixed answers ----
    void ShowNativeRegisterUI() {}
    void RegistAntiAddiction(const std::string&, const std::string&,
                             std::function<void(bool, int, std::string)>) {}
    std::string GetAntiAddctionUserId() const { return {}; }
    std::int64_t GetAntiAddctionLeftTime() const { return 10000; }
    std::int64_t GetAntiAddctionMaxTime() const { return 10000; }
    bool GetAntiAddctionCheckPay(std::int32_t priceByCent) const { return (void)priceByCent, true; }
    void GetAntiAddctionCheckEnable() {}
    std::int32_t GetAntiAddctionUserType() const { return 0; }
    void SetAntiAddctionForceQuit(std::function<void()>) {}
    bool AntiAddictionIsEnable() const { return false; }
    void AntiAddictionLogin(const std::string&, std::function<void(bool, int, std::string)>) {}
    bool AntiAddictionIsLogin() const { return false; }
    void AntiAddictionLoginOut() {}

private:
    void InitSDKs(std::vector<AdapterEntry> adapters);
    void Login(SDKBase* sdk, std::string_view what, LoginCallback loginSuccess, LoginCallback loginFailed);

    std::shared_ptr<SdkEnvironment> env_;
    std::vector<std::unique_ptr<SDKBase>> sdkList_;
    ADJustSDK* adjust_ = nullptr;
    AIHelpSDK* aiHelp_ = nullptr;
    SDKBase* facebook_ = nullptr;
    SDKBase* apple_ = nullptr;
    SDKBase* max_ = nullptr;
    bool consentedStarted_ = false;
};

}  // namespace m3
