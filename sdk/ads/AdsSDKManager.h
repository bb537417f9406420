#pragma once

// AdsSDKManager: the game's one entry point for adverts. Pages ask it with a placement and their
// own callbacks; it decides whether adverts are on at all, keeps one advert of each kind loaded
// through the hub's advert adapter (a first preload 5 s after creation, then every 180 s), shows
// the spinner while a rewarded advert starts, silences and restores the sound, records each step
// and posts the bus events pages listen to.
//
// A play ends once: on its close, its show failure, or, when the advert has not started 30 s
// after the request, as a show failure of its own (the spinner closes); any later event of that
// play is ignored. A close is rewarded only for an advert that showed and whose reward came in
// time; a close with no show gives nothing. A new play replaces the handlers the hub holds.
//
// What lies above the SDK floor (the switches, the network, the battle, the spinner, the sound,
// the player's counters, the daily task) comes through AdsHost. Main thread only.

#include "sdk/hub/RecordSundry.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace m3 {

class SDKManager;
class SDKBase;

class AdsHost {
public:
    virtual ~AdsHost() = default;
    virtual bool EnableAds() const = 0;  // the game configuration's switch
    virtual bool AdsState() const = 0;   // the stored developer switch
    virtual bool HasNetwork() const = 0;
    virtual bool IsInBattle() const = 0;
    virtual void ShowSpinner() = 0;
    virtual void CloseSpinner() = 0;
    virtual void StopAllAudio() = 0;
    virtual void PlayCurrentSceneBgMusic() = 0;
    virtual void AddInterstitialAdsPlayTimes() = 0;  // the stored daily count
    virtual void AddRewardAdsShowTime() = 0;         // the player's count of closed rewarded adverts
    virtual void SetRewardAdsState(bool watched) = 0;
    virtual void UpdateTask(const std::string& flag, std::int32_t count, bool forceUpload) = 0;
    virtual void StartInterstitialCountdown(double seconds) = 0;  // "INTENSTITIAL_ADS_CD"
};

class AdsSDKManager {
public:
    static constexpr double kFirstPreloadSeconds = 5.0;
    static constexpr double kPreloadEverySeconds = 180.0;
    static constexpr double kShowTimeoutSeconds = 30.0;
    static constexpr double kInterstitialCountdownSeconds = 60.0;
    static constexpr std::string_view kTimeoutError = "ShowTimeout";

    using Callback = std::function<void()>;
    using ErrorCallback = std::function<void(const std::string&)>;
    using RewardClosed = std::function<void(bool couldReward)>;

    AdsSDKManager(SDKManager& hub, AdsHost& host);
    ~AdsSDKManager();
    AdsSDKManager(const AdsSDKManager&) = delete;
    AdsSDKManager& operator=(const AdsSDKManager&) = delete;

    static AdsSDKManager* Instance();
    static void SetInstance(AdsSDKManager* manager);

    bool IsAdsEnable() const;
    bool IsPreloadRewardAds() const;
    bool IsPreloadInterstitialAds() const;
    void PreloadRewardAds();
    void PreloadInterstitialAds();
    void PlayRewardAds(EAdsSundrys ads, Callback onShowSuccess, ErrorCallback onShowFailed,
                       RewardClosed onClosed);
    void PlayInterstitialAds(EAdsSundrys ads, Callback onShowSuccess, ErrorCallback onShowFailed,
                             Callback onClosed);

    bool IsShowInterstitialAdsOver = false;

private:
    struct Play;
    SDKBase* Ads() const;
    void Every(double first, void (AdsSDKManager::*step)());
    void RewardShown(Play& play);
    void RewardFailed(Play& play, const std::string& error);
    void RewardClosedStep(Play& play, bool couldReward);
    void InterstitialShown(Play& play);
    void InterstitialFailed(Play& play, const std::string& error);
    void InterstitialClosedStep(Play& play);

    SDKManager& hub_;
    AdsHost& host_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace m3
