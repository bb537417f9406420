#pragma once

// SelfMaxSDK: the hub's advert adapter over the mediation SDK (the stand-in of platform/sdk): one
// rewarded and one interstitial unit from the channel's deployment keys, the vendor's events
// turned into the hub's handlers, and each paid impression into one revenue record.
//
// Start: half a second after creation, once the player has answered the consent question (asked
// again every half second until then), the channel's key and units are read (a missing channel,
// key or unit leaves adverts unavailable for the run), the privacy flags are handed over, then
// the SDK starts. Once it is up, the debugger shows only off release servers and off the Amazon
// channel, and the first interstitial loads; rewarded loads wait for the advert manager.
//
// Events arrive on the main thread from the vendor's frame pump, which this adapter's frame hook
// runs. Revenue comes on the vendor's thread: it is copied into a guarded queue and recorded by
// the next frame hook, on the main thread.

#include "sdk/hub/SDKBase.h"

#include "platform/sdk/AdvertSdk.h"

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace m3 {

class SelfMaxSDK : public SDKBase {
public:
    static constexpr std::string_view kClassName = "SelfMaxSDK";
    static constexpr double kInitDelaySeconds = 0.5;
    static constexpr std::size_t kMaxQueuedRevenue = 256;  // a frame never holds more; beyond, dropped

    std::string_view ClassName() const override { return kClassName; }

    void OnCreate() override;
    void OnDestroyed() override;
    void OnUpdate() override;
    void PreloadRewardAds() override;
    bool CheckIsPreloadRewardAds() override;
    void PlayRewardAds() override;
    void PreloadInterstitialAds() override;
    bool CheckIsPreloadInterstitialAds() override;
    void PlayInterstitialAds() override;

    const std::string& RewardedUnit() const { return rewardedUnit_; }
    const std::string& InterstitialUnit() const { return interstitialUnit_; }
    bool IsReady() const { return ready_; }

    void InitMaxSdk();  // the delayed start; public for the hub's timer and tests

private:
    plat::sdk::AdvertSdk& Vendor() const { return Env().Vendors().adverts; }
    void OnInitialized();
    void LoadRewardedAd();
    void LoadInterstitial();
    void QueueRevenue(const plat::sdk::AdInfo& info);

    std::string rewardedUnit_, interstitialUnit_;
    bool started_ = false;  // the vendor was asked to start
    bool ready_ = false;    // the vendor is up and the handlers are in
    std::mutex revenueMutex_;
    std::vector<AdRevenuePaidData> revenue_;
    std::size_t droppedRevenue_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // the start timer skips a gone adapter
};

}  // namespace m3
