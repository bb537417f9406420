#pragma once

// AdGateHost: what the advert placement gates ask of the floors above the server client: whether
// adverts are on and loaded (the advert manager), a rewarded load, and the running battle's revive
// counts. The shell installs the game's; without it no advert is ready and no battle runs, so
// every gate that needs a loaded advert refuses. Main thread.

#include <cstdint>

namespace m3 {

class AdGateHost {
public:
    virtual ~AdGateHost() = default;
    virtual bool IsAdsEnable() const { return false; }
    virtual bool IsRewardedReady() const { return false; }
    virtual bool IsInterstitialReady() const { return false; }
    virtual void PreloadRewardAds() {}
    virtual bool HasBattle() const { return false; }
    virtual bool HasPlayRebornRewardAds() const { return false; }
    virtual std::int32_t GoldRebornCount() const { return 0; }
    virtual std::int32_t AdsRebornCount() const { return 0; }
};

}  // namespace m3
