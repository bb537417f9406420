/*
 * Starts the mediation SDK, passes its events to the base class handlers and holds back loads and
 * plays until it is up. Control goes from the timer set in OnCreate to InitMaxSdk, and from there
 * through the vendor's completion callback to OnInitialized. started_ lets OnUpdate pump the
 * vendor and ready_ opens loads and plays, so they become true in that order. Revenue records
 * cross threads through one vector under a mutex; the flags and unit ids have no lock and belong
 * to the main thread.
 */
#include "sdk/ads/SelfMaxSDK.h"

#include "sdk/hub/RecordManager.h"

#include "core/config/ChannelSettings.h"
#include "core/log/LogUtil.h"

namespace m3 {

using plat::sdk::AdInfo;
using plat::sdk::AdKind;

void SelfMaxSDK::OnCreate() {
    LogUtil::Log("SelfMaxSDK-init-start!!");
    LogUtil::Log("SelfMaxSDK-InitSdk!!");
    // The timer can outlive this object. The lambda tests a weak pointer first, so once alive_ is
    // gone it returns without touching this.
    std::weak_ptr<bool> alive = alive_;
    Env().After(kInitDelaySeconds, [this, alive] {
        if (alive.lock()) InitMaxSdk();
    });
}

void SelfMaxSDK::OnDestroyed() {
    // This goes ahead of the early return, so pending start timers are disarmed even when there is
    // no environment. Vendor() reads the environment and must stay behind that check.
    alive_.reset();
    if (!HasEnv()) return;
    Vendor().setListener({});
    Vendor().join();  // its revenue thread may still hold this adapter
}

void SelfMaxSDK::InitMaxSdk() {
    LogUtil::Log("SelfMaxSDK-InitMaxSdk!!");
    // started_ is set only after the key and both units were found, so a call after a real start
    // does nothing, while a call after a missing key runs the checks again.
    if (started_) return;
    // The privacy flags must be known before the vendor starts: wait for the player's answer.
    const RecordManager* recorder = RecordManager::Instance();
    // Each wait arms the same timer again: an answer given 1.2 s after creation is picked up by
    // the try at about 1.5 s. With no recorder there is no answer to wait for, and the start goes
    // on with consent false.
    if (recorder != nullptr && recorder->Consent() == RecordManager::EConsent::Waiting) {
        std::weak_ptr<bool> alive = alive_;
        Env().After(kInitDelaySeconds, [this, alive] {
            if (alive.lock()) InitMaxSdk();
        });
        return;
    }
    const Channel* channel = Env().CurrentChannel();
    if (channel == nullptr) {
        LogUtil::LogError("SelfMaxSDK--InitMaxSdk error,channel is null!");
        return;
    }
    const ChannelSDK_MaxSDK& keys = channel->MaxSDK;
    // Every platform but iOS uses the Android units, the desktop build too: without units adverts stay off.
    const bool ios = Env().IsIOS();
    const std::string& rewarded = ios ? keys.IOSRewardedAdUnit : keys.AndroidRewardedAdUnit;
    const std::string& interstitial = ios ? keys.IOSInterstitialAdUnit : keys.AndroidInterstitialAdUnit;
    // One empty value of the three stops both kinds of advert. started_ stays false, so OnUpdate
    // returns at once and the vendor is not pumped.
    if (rewarded.empty() || interstitial.empty() || keys.AppLovinSDKKey.empty()) {
        LogUtil::LogError("SelfMaxSDK--InitMaxSdk error,Ags is empty!");
        return;
    }
    rewardedUnit_ = rewarded;
    interstitialUnit_ = interstitial;
    started_ = true;

    // The unit ids are the deployment's: no log line names them.
    plat::sdk::AdvertListener l;
    // These callbacks hold a bare this, so they may run only until OnDestroyed has removed the
    // listener.
    l.loaded = [this](AdKind kind, const std::string&) {
        if (kind == AdKind::Rewarded) {
            LogUtil::Log("OnRewardedAdLoadedEvent!!!");
            HandlePreloadRewardAdsSccuess();
        } else {
            LogUtil::Log("OnInterstitialLoadedEvent!!!");
            HandlePreloadInterstitialAdsSccuess();
        }
    };
    l.loadFailed = [this](AdKind kind, const std::string&, const std::string& error) {
        if (kind == AdKind::Rewarded) {
            LogUtil::Log("OnRewardedAdFailedEvent!!!errorCode = " + error);
            HandlePreloadRewardAdsFailed(error);
        } else {
            LogUtil::Log("OnInterstitialFailedEvent!!!errorInfo = " + error);
            HandlePreloadInterstitialAdsFailed(error);
        }
    };
    l.displayFailed = [this](AdKind kind, const std::string&, const std::string& code) {
        if (kind == AdKind::Rewarded) {
            LogUtil::Log("OnRewardedAdFailedToDisplayEvent!!!errorCode = " + code);
            HandleShowRewardAdsFailed(code);
        } else {
            LogUtil::Log("InterstitialFailedToDisplayEvent!!!errorInfo = " + code);
            // The replacement is requested before the failure handler runs. A rewarded advert gets
            // no reload on this path; its loads come after a close or from PreloadRewardAds.
            LoadInterstitial();
            HandleShowInterstitialAdsFailed(code);
        }
    };
    l.displayed = [this](AdKind kind, const std::string&) {
        if (kind == AdKind::Rewarded) {
            LogUtil::Log("OnRewardedAdDisplayedEvent!!!");
            HandleShowRewardAdsSccuess();
        } else {
            LogUtil::Log("OnInterstitialDisplayedEvent!!!");
            HandleShowInterstitialAdsSccuess();
        }
    };
    l.clicked = [this](AdKind kind, const std::string&) {
        if (kind == AdKind::Rewarded) {
            LogUtil::Log("OnRewardedAdClickedEvent!!!");
            HandleOnRewardAdsClick();
        } else {
            LogUtil::Log("OnInterstitialClickedEvent!!!");
            HandleOnInterstitialAdsClick();
        }
    };
    l.hidden = [this](AdKind kind, const std::string&) {
        if (kind == AdKind::Rewarded) {
            LogUtil::Log("OnRewardedAdDismissedEvent!!!");
            // The close is handled before the next load is requested, so no event of the new
            // advert can come ahead of the end of the old one.
            OnRewardedVideoClosed();
            LoadRewardedAd();
        } else {
            LogUtil::Log("OnInterstitialDismissedEvent!!!");
            HandleInterstitialAdsClosed();
        }
    };
    l.rewarded = [this](const std::string&) {
        LogUtil::Log("OnRewardedAdReceivedRewardEvent!!!");
        OnRewardedVideoGetReward(true);
    };
    // The vendor's thread: copy and queue, nothing else.
    l.revenuePaid = [this](AdKind, const AdInfo& info) { QueueRevenue(info); };
    // The listener goes in before initialize, so events from the start onward have a receiver.
    Vendor().setListener(std::move(l));

    // Privacy flags go in before the start; without the player's consent nothing is shared.
    const bool consent = recorder != nullptr && recorder->Consent() == RecordManager::EConsent::Granted;
    // This flag and the do-not-sell flag are opposites of one answer: a grant gives true and
    // false, a refusal or a missing recorder gives false and true.
    Vendor().setHasUserConsent(consent);
    Vendor().setIsAgeRestrictedUser(false);
    Vendor().setDoNotSell(!consent);
    Vendor().setSdkKey(keys.AppLovinSDKKey);
    Vendor().initialize([this] { OnInitialized(); });
}

void SelfMaxSDK::OnInitialized() {
    LogUtil::Log("SelfMaxSDK-InitComplete!!");
    const bool debugging =
        Env().ServerType() != EServerType::release && Env().ChannelType() != EChannelType::Amazon;
    if (debugging) Vendor().showMediationDebugger();
    Vendor().setVerboseLogging(debugging);
    Vendor().setCreativeDebuggerEnabled(debugging);
    // Must precede the load, because LoadInterstitial returns at once while ready_ is false.
    ready_ = true;
    LoadInterstitial();
}

void SelfMaxSDK::OnUpdate() {
    if (!started_) return;
    Vendor().step();
    std::vector<AdRevenuePaidData> batch;
    std::size_t dropped = 0;
    {
        // The swaps take the whole batch and zero the drop count under a short lock, so recording
        // runs unlocked and the vendor's thread is not held up by it. A burst of drops is logged
        // once, with its total.
        std::lock_guard lock(revenueMutex_);
        batch.swap(revenue_);
        std::swap(dropped, droppedRevenue_);
    }
    if (dropped != 0) LogUtil::LogError("SelfMaxSDK revenue records dropped: " + std::to_string(dropped));
    RecordManager* recorder = RecordManager::Instance();
    for (const AdRevenuePaidData& data : batch) {
        // Without a recorder the batch is discarded, not kept for a later frame.
        if (recorder != nullptr) recorder->RecordAdRevenuePaid(data);
    }
}

void SelfMaxSDK::QueueRevenue(const AdInfo& info) {
    AdRevenuePaidData data;
    data.AdPlatform = "AppLovin";
    data.NetworkName = info.networkName;
    data.AdUnitIdentifier = info.adUnitId;
    data.AdFormat = info.format;
    data.Revenue = info.revenue;
    data.Placement = info.placement;
    data.Currency = "USD";
    // The record is filled in before locking to keep the lock short. A full queue keeps its oldest
    // entries: with 256 waiting, the next record only raises the drop count.
    std::lock_guard lock(revenueMutex_);
    if (revenue_.size() >= kMaxQueuedRevenue) {
        ++droppedRevenue_;
        return;
    }
    revenue_.push_back(std::move(data));
}

bool SelfMaxSDK::CheckIsPreloadRewardAds() {
    // ready_ is tested first, so the vendor is not asked about a unit before it is up.
    return ready_ && Vendor().isReady(AdKind::Rewarded, rewardedUnit_);
}

bool SelfMaxSDK::CheckIsPreloadInterstitialAds() {
    return ready_ && Vendor().isReady(AdKind::Interstitial, interstitialUnit_);
}

void SelfMaxSDK::PreloadRewardAds() {
    LogUtil::Log("PreloadRewardAds!!!");
    LoadRewardedAd();
}

void SelfMaxSDK::PreloadInterstitialAds() {
    LogUtil::Log("PreloadInterstitialAds!!!");
    LoadInterstitial();
}

void SelfMaxSDK::LoadRewardedAd() {
    LogUtil::Log("LoadRewardedAd!!!");
    // A rewarded advert that is already loaded is kept and no new request goes out.
    // LoadInterstitial has no such test and passes each request on once the vendor is up.
    if (!ready_ || CheckIsPreloadRewardAds()) return;
    Vendor().load(AdKind::Rewarded, rewardedUnit_);
}

void SelfMaxSDK::LoadInterstitial() {
    LogUtil::Log("LoadInterstitial!!!");
    if (!ready_) return;
    Vendor().load(AdKind::Interstitial, interstitialUnit_);
}

void SelfMaxSDK::PlayRewardAds() {
    LogUtil::Log("PlayRewardAds!!!");
    // With nothing loaded the call ends at the log line, and none of the result handlers is called
    // from here.
    if (!CheckIsPreloadRewardAds()) {
        LogUtil::LogError("PlayRewardAds failed!!! Has no Rewarded Video!");
        return;
    }
    Vendor().show(AdKind::Rewarded, rewardedUnit_);
}

void SelfMaxSDK::PlayInterstitialAds() {
    LogUtil::Log("PlayInterstitialAds!!!");
    if (!CheckIsPreloadInterstitialAds()) {
        LogUtil::LogError("PlayInterstitialAds failed!!! Has no Interstitial Ads!");
        return;
    }
    Vendor().show(AdKind::Interstitial, interstitialUnit_);
}

}  // namespace m3
