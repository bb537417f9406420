#pragma once

// SDKBase: the contract of every vendor-SDK adapter the hub owns: the creation hook, language,
// adverts, social log-in and the thirty-nine analytics hooks (SdkHooks.def, in slot order). An
// adapter overrides what it needs; every base hook does nothing.
//
// The advert front end (PreloadRewardAds ... PlayInterstitialAds with callbacks) is what the
// advert manager calls on the hub's advert adapter. Off a device (a test build's setting only)
// a rewarded play is granted at once and preloads do nothing. A close reported before the reward
// waits half a second for it. Main thread only.

#include "sdk/hub/AdRevenuePaidData.h"
#include "sdk/hub/SDKLoginResult.h"
#include "sdk/hub/SdkEnvironment.h"
#include "sdk/hub/SdkTypes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace m3 {

class SDKBase {
public:
    static constexpr std::string_view kClassName = "SDKBase";
    static constexpr double kCloseGraceSeconds = 0.5;

    using Callback = std::function<void()>;
    using ErrorCallback = std::function<void(const std::string&)>;
    using LoginCallback = std::function<void(const SDKLoginResult&)>;

    SDKBase() = default;
    SDKBase(const SDKBase&) = delete;
    SDKBase& operator=(const SDKBase&) = delete;
    virtual ~SDKBase() = default;

    virtual std::string_view ClassName() const { return kClassName; }
    // Trackers start, and see reports, only once the player has consented.
    virtual bool NeedsConsent() const { return false; }

    // ---- Contract, in slot order ----
    virtual void OnCreate() {}  // the creation hook
    virtual bool IsInitialized() const { return _isInitialized; }
    virtual void UpdateLanguage(ELanguageType t) { (void)t; }
    virtual void OnDestroyed() {}  // the destruction hook
    virtual void OnUpdate() {}     // each frame, from the hub's frame step
    virtual bool IsSDKSelfPreloadAds() const { return false; }
    virtual void PreloadRewardAds() {}
    virtual bool CheckIsPreloadRewardAds() { return true; }
    virtual void PlayRewardAds() {}
    virtual void PreloadInterstitialAds() {}
    virtual bool CheckIsPreloadInterstitialAds() { return true; }
    virtual void PlayInterstitialAds() {}
    virtual bool IsLogined() const { return false; }
    virtual void Login(LoginCallback loginSuccess, LoginCallback loginFailed) {
        (void)loginSuccess, (void)loginFailed;
    }
    virtual void Logout(ErrorCallback logoutSuccess, ErrorCallback logoutFailed,
                        const std::string& playerId) {
        (void)logoutSuccess, (void)logoutFailed, (void)playerId;
    }

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#endif
#define M3_SDK_HOOK(name, params, args) \
    virtual void name params {}
#include "sdk/hub/SdkHooks.def"
#undef M3_SDK_HOOK
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

    // ---- Advert front end ----
    bool IsMobileDevice() const;
    void PreloadRewardAds(Callback success, ErrorCallback failed);
    bool IsPreloadRewardAds();
    void PlayRewardAds(Callback showSuccess, ErrorCallback showFailed, std::function<void(bool)> close,
                       Callback onAdsClick);
    void PreloadInterstitialAds(Callback success, ErrorCallback failed);
    bool IsPreloadInterstitialAds();
    void PlayInterstitialAds(Callback onShowSuccess, ErrorCallback onShowFailed, Callback onClosed,
                             Callback onClick);

    // ---- For adapters ----
    void HandlePreloadRewardAdsSccuess();
    void HandlePreloadRewardAdsFailed(const std::string& errorMsg);
    void HandleShowRewardAdsSccuess();
    void HandleShowRewardAdsFailed(const std::string& errorMsg);
    void HandleOnRewardAdsClick();
    void HandlePreloadInterstitialAdsSccuess();
    void HandlePreloadInterstitialAdsFailed(const std::string& errorMsg);
    void HandleShowInterstitialAdsSccuess();
    void HandleShowInterstitialAdsFailed(const std::string& errorMsg);
    void HandleInterstitialAdsClosed();
    void HandleOnInterstitialAdsClick();
    void OnRewardedVideoGetReward(bool couldReward) {
        _hasReceivedRewardedVideoAward = couldReward;
    }
    void OnRewardedVideoClosed();
    bool HasReceivedRewardedVideoAward() const {
        return _hasReceivedRewardedVideoAward;
    }

    // The hub hands every adapter its environment before the creation hook.
    void Attach(std::shared_ptr<SdkEnvironment> env) {
        env_ = std::move(env);
    }
    SdkEnvironment& Env() const {
        return *env_;
    }
    bool HasEnv() const {
        return env_ != nullptr;
    }

protected:
    bool _isInitialized = false;

private:
    void InvokeRewardedVideoClose();

    std::shared_ptr<SdkEnvironment> env_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // timers skip a destroyed adapter
    Callback _handlePreloadRewardAdsSccuess;
    ErrorCallback _handlePreloadRewardAdsFailed;
    Callback _handleShowRewardAdsSccuess;
    ErrorCallback _handleShowRewardAdsFailed;
    std::function<void(bool)> _handleRewardAdsClosed;
    Callback _handleOnRewardAdsClick;
    Callback _handlePreloadInterstitialAdsSccuess;
    ErrorCallback _handlePreloadInterstitialAdsFailed;
    Callback _handleShowInterstitialAdsSccuess;
    ErrorCallback _handleShowInterstitialAdsFailed;
    Callback _handleInterstitialAdsClosed;
    Callback _handleOnInterstitialAdsClick;
    bool _hasReceivedRewardedVideoAward = false;
};

}  // namespace m3
