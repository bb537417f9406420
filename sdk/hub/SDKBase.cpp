/*
 * Puts a front end that takes callbacks over the adapter's argument-free advert hooks. A front-end
 * call checks for a device and for a loaded advert, stores the callbacks and then runs the hook;
 * the adapter reports vendor events through the Handle methods, which run what was stored. One set
 * of callbacks is held per advert kind, so a new preload or play replaces the earlier set. The
 * rewarded close also depends on the award flag, which the adapter sets separately.
 */
#include "sdk/hub/SDKBase.h"

#include "core/log/LogUtil.h"

namespace m3 {

namespace {
template <class F, class... A>
void invokeIfSet(const F& f, A&&... a) {
    if (f) f(std::forward<A>(a)...);
}
}  // namespace

// With no environment attached the answer is true, so such an adapter takes the device path.
bool SDKBase::IsMobileDevice() const {
    return env_ == nullptr || env_->IsMobileDevice();
}

void SDKBase::PreloadRewardAds(Callback success, ErrorCallback failed) {
    if (!IsMobileDevice()) return;
    // When an advert is already loaded, neither new callback is stored or called, so a caller
    // can't count on success arriving.
    if (!CheckIsPreloadRewardAds()) {
        // Stored before the hook runs, since an adapter may answer from inside it.
        _handlePreloadRewardAdsSccuess = std::move(success);
        _handlePreloadRewardAdsFailed = std::move(failed);
        PreloadRewardAds();
    } else if (LogUtil::CanShowLog()) {
        LogUtil::Log("已经成功加载激励广告，无需再次加载!!!");
    }
}

// Off a device this reports ready, in line with PlayRewardAds granting at once there.
bool SDKBase::IsPreloadRewardAds() {
    return IsMobileDevice() ? CheckIsPreloadRewardAds() : true;
}

void SDKBase::PlayRewardAds(Callback showSuccess, ErrorCallback showFailed, std::function<void(bool)> close,
                            Callback onAdsClick) {
    if (!IsMobileDevice()) {
        invokeIfSet(showSuccess);
        invokeIfSet(close, true);
        return;
    }
    if (CheckIsPreloadRewardAds()) {
        _handleShowRewardAdsSccuess = std::move(showSuccess);
        _handleShowRewardAdsFailed = std::move(showFailed);
        _handleRewardAdsClosed = std::move(close);
        _handleOnRewardAdsClick = std::move(onAdsClick);
        PlayRewardAds();
        return;
    }
    // With nothing loaded only close(false) runs; showFailed is not called, so the caller learns
    // of the failure through close.
    LogUtil::LogError("PlayRewardAds failed!!! Has no Rewarded Video!");
    invokeIfSet(close, false);
}

void SDKBase::PreloadInterstitialAds(Callback success, ErrorCallback failed) {
    if (!IsMobileDevice()) return;
    if (!CheckIsPreloadInterstitialAds()) {
        _handlePreloadInterstitialAdsSccuess = std::move(success);
        _handlePreloadInterstitialAdsFailed = std::move(failed);
        PreloadInterstitialAds();
    } else if (LogUtil::CanShowLog()) {
        LogUtil::Log("已经成功加载插屏广告，无需再次加载!!!");
    }
}

bool SDKBase::IsPreloadInterstitialAds() {
    return IsMobileDevice() ? CheckIsPreloadInterstitialAds() : true;
}

void SDKBase::PlayInterstitialAds(Callback onShowSuccess, ErrorCallback onShowFailed, Callback onClosed,
                                  Callback onClick) {
    if (!IsMobileDevice()) {
        invokeIfSet(onShowSuccess);
        invokeIfSet(onClosed);
        return;
    }
    if (CheckIsPreloadInterstitialAds()) {
        _handleShowInterstitialAdsSccuess = std::move(onShowSuccess);
        _handleShowInterstitialAdsFailed = std::move(onShowFailed);
        _handleInterstitialAdsClosed = std::move(onClosed);
        _handleOnInterstitialAdsClick = std::move(onClick);
        PlayInterstitialAds();
        return;
    }
    LogUtil::LogError("PlayInterstitialAds failed!!! Has no Interstitial Video!");
    // Unlike the rewarded path, a missing advert is reported through onShowFailed, and onClosed
    // does not run.
    invokeIfSet(onShowFailed, std::string("Has not prepare"));
}

void SDKBase::HandlePreloadRewardAdsSccuess() {
    invokeIfSet(_handlePreloadRewardAdsSccuess);
}
void SDKBase::HandlePreloadRewardAdsFailed(const std::string& e) {
    invokeIfSet(_handlePreloadRewardAdsFailed, e);
}
void SDKBase::HandleShowRewardAdsSccuess() {
    invokeIfSet(_handleShowRewardAdsSccuess);
}
void SDKBase::HandleShowRewardAdsFailed(const std::string& e) {
    invokeIfSet(_handleShowRewardAdsFailed, e);
}
void SDKBase::HandleOnRewardAdsClick() {
    invokeIfSet(_handleOnRewardAdsClick);
}
void SDKBase::HandlePreloadInterstitialAdsSccuess() {
    invokeIfSet(_handlePreloadInterstitialAdsSccuess);
}
void SDKBase::HandlePreloadInterstitialAdsFailed(const std::string& e) {
    invokeIfSet(_handlePreloadInterstitialAdsFailed, e);
}
void SDKBase::HandleShowInterstitialAdsSccuess() {
    invokeIfSet(_handleShowInterstitialAdsSccuess);
}
void SDKBase::HandleShowInterstitialAdsFailed(const std::string& e) {
    invokeIfSet(_handleShowInterstitialAdsFailed, e);
}
void SDKBase::HandleInterstitialAdsClosed() {
    invokeIfSet(_handleInterstitialAdsClosed);
}
void SDKBase::HandleOnInterstitialAdsClick() {
    invokeIfSet(_handleOnInterstitialAdsClick);
}

void SDKBase::OnRewardedVideoClosed() {
    // An award already in, or no environment to run a timer on, closes at once.
    if (_hasReceivedRewardedVideoAward || env_ == nullptr) {
        InvokeRewardedVideoClose();
        return;
    }
    // The vendor may report the reward just after the close: give it half a second.
    std::weak_ptr<bool> alive = alive_;
    // The flag is read when the timer fires, so an award 0.3 s after the close still gives
    // close(true). The weak pointer expires with the adapter, so a late timer does not touch a
    // destroyed one.
    env_->After(kCloseGraceSeconds, [this, alive] {
        if (alive.lock()) InvokeRewardedVideoClose();
    });
}

void SDKBase::InvokeRewardedVideoClose() {
    // The flag is passed on before it is cleared, so one award does not carry over to the next
    // play.
    invokeIfSet(_handleRewardAdsClosed, _hasReceivedRewardedVideoAward);
    _hasReceivedRewardedVideoAward = false;
}

}  // namespace m3
