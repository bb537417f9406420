/*
 * Runs the life of rewarded and interstitial adverts between the game's pages, the hub's advert
 * adapter and the host. Repeating timers and the end of each play ask for a new advert, and the
 * preload methods turn down requests that are not needed. Each play request puts its callbacks and
 * two flags in a shared Play, which the adapter's handlers pass to the shown, failed and closed
 * steps. Those steps use the flags to drop repeated or late events. Handlers that use the manager
 * first check a weak copy of alive_, because the adapter and the timers can outlive it.
 */
#include "sdk/ads/AdsSDKManager.h"

#include "sdk/hub/RecordManager.h"
#include "sdk/hub/SDKManager.h"

#include "core/app/MessageDispatcher.h"
#include "core/log/LogUtil.h"
#include "core/util/EnumName.h"

namespace m3 {

namespace {

// Returns a reference to the pointer, so callers both read and assign through it. The pointer does
// not own the manager.
AdsSDKManager*& shared() {
    static AdsSDKManager* manager = nullptr;
    return manager;
}

// Drops the report when there is no recorder, so adverts work the same without one.
template <class F>
void record(F&& report) {
    if (RecordManager* recorder = RecordManager::Instance()) report(*recorder);
}

// Falls back to the number for a value without a name, so a log line still tells which placement
// it was: an unnamed 99 gives "99".
std::string nameOf(EAdsSundrys ads) {
    const std::string_view name = NameOf(ads);
    return name.empty() ? std::to_string(static_cast<std::int32_t>(ads)) : std::string(name);
}

// Preloads belong to no page's request, so they are recorded under these fixed placements.
constexpr EAdsSundrys kRewardedPreload = Placement(1);
constexpr EAdsSundrys kDailyTaskAdvert = Placement(9);
constexpr EAdsSundrys kInterstitialPreload = Placement(13);

}  // namespace

// State of one play request, kept alive by the adapter's handlers. `shown` is set at most once,
// and `ended` is final: once it is set, the steps and the click handlers ignore whatever else
// arrives. Rewarded plays use onRewardClosed, interstitial ones onClosed.
struct AdsSDKManager::Play {
    EAdsSundrys ads;
    Callback onShowSuccess;
    ErrorCallback onShowFailed;
    RewardClosed onRewardClosed;
    Callback onClosed;
    bool shown = false;
    bool ended = false;
};

AdsSDKManager::AdsSDKManager(SDKManager& hub, AdsHost& host) : hub_(hub), host_(host) {
    Every(kFirstPreloadSeconds, &AdsSDKManager::PreloadRewardAds);
    Every(kFirstPreloadSeconds, &AdsSDKManager::PreloadInterstitialAds);
}

AdsSDKManager::~AdsSDKManager() {
    // Clears the pointer only if it is still this manager's. If SetInstance has already put
    // another in its place, destroying the old one leaves the new one reachable.
    if (shared() == this) shared() = nullptr;
}

AdsSDKManager* AdsSDKManager::Instance() {
    return shared();
}

void AdsSDKManager::SetInstance(AdsSDKManager* manager) {
    shared() = manager;
}

// Runs `step` after `first` seconds and then books itself again with the fixed period, so the
// preloads are tried at 5 s, 185 s, 365 s and so on. The next run is booked even when the step
// returned early, which is how a preload refused for lack of network gets another try.
void AdsSDKManager::Every(double first, void (AdsSDKManager::*step)()) {
    std::weak_ptr<bool> alive = alive_;
    hub_.Env().After(first, [this, alive, step] {
        // Must come before `this` is touched. A dead manager also ends the chain here, as nothing
        // is booked again.
        if (!alive.lock()) return;
        (this->*step)();
        Every(kPreloadEverySeconds, step);
    });
}

SDKBase* AdsSDKManager::Ads() const {
    return hub_.GetAdsSDK();
}

bool AdsSDKManager::IsAdsEnable() const {
    // The adapter's null check is part of the result, so code that has seen true may call through
    // Ads() directly, as the methods below do.
    return host_.EnableAds() && host_.AdsState() && host_.HasNetwork() && Ads() != nullptr;
}

bool AdsSDKManager::IsPreloadRewardAds() const {
    return IsAdsEnable() && Ads()->IsPreloadRewardAds();
}

bool AdsSDKManager::IsPreloadInterstitialAds() const {
    return IsAdsEnable() && Ads()->IsPreloadInterstitialAds();
}

void AdsSDKManager::PreloadRewardAds() {
    LogUtil::Log("PreloadRewardAds!!!");
    if (!IsAdsEnable()) {
        LogUtil::Log("无法预加载激励广告!!!");
        return;
    }
    if (host_.IsInBattle()) return;  // never during a level
    if (Ads()->IsSDKSelfPreloadAds()) {
        LogUtil::Log("PreloadRewardAds--IsSDKSelfPreloadAds");
        return;
    }
    // Keeps the timer and the ends of plays from asking again while an advert is already waiting.
    if (IsPreloadRewardAds()) {
        LogUtil::Log("已经预加载了激励广告!!!");
        return;
    }
    // The handlers capture nothing of the manager, so they need no alive check and can still
    // report after it is gone.
    Ads()->PreloadRewardAds(
        [] {
            LogUtil::Log("OnPreLoadRewardAdsSuccess!!!");
            MessageDispatcher::SendMessage("PRELOAD_REWARD_ADS_SUCCESS");
            record([](RecordManager& r) { r.RecordPreloadAdsCallback(kRewardedPreload, true, ""); });
        },
        [](const std::string& error) {
            LogUtil::Log("OnPreLoadRewardAdsFailed!!!");
            record([&](RecordManager& r) { r.RecordPreloadAdsCallback(kRewardedPreload, false, error); });
        });
    record([](RecordManager& r) { r.RecordPreloadAds(kRewardedPreload); });
}

// Same steps as for rewarded adverts, except that being in a battle does not hold it back.
void AdsSDKManager::PreloadInterstitialAds() {
    LogUtil::Log("PreloadInterstitialAds!!!");
    if (!IsAdsEnable()) {
        LogUtil::Log("无法预加载插屏广告!!!");
        return;
    }
    if (Ads()->IsSDKSelfPreloadAds()) {
        LogUtil::Log("PreloadInterstitialAds--IsSDKSelfPreloadAds");
        return;
    }
    if (IsPreloadInterstitialAds()) {
        LogUtil::Log("已经预加载了插屏广告!!!");
        return;
    }
    Ads()->PreloadInterstitialAds(
        [] {
            LogUtil::Log("OnPreLoadInterstitialAdsSuccess!!!");
            record([](RecordManager& r) { r.RecordPreloadAdsCallback(kInterstitialPreload, true, ""); });
            MessageDispatcher::SendMessage("PRELOAD_INTERSTITIAL_ADS_SUCCESS");
        },
        [](const std::string& error) {
            LogUtil::Log("OnPreLoadInterstitialAdsFailed!!!");
            record([&](RecordManager& r) { r.RecordPreloadAdsCallback(kInterstitialPreload, false, error); });
        });
    record([](RecordManager& r) { r.RecordPreloadAds(kInterstitialPreload); });
}

// Both early returns come before the spinner and before the callbacks are stored, so a refused
// request calls none of them. Past that point a play ends through RewardFailed or
// RewardClosedStep.
void AdsSDKManager::PlayRewardAds(EAdsSundrys ads, Callback onShowSuccess, ErrorCallback onShowFailed,
                                  RewardClosed onClosed) {
    LogUtil::Log("PlayRewardAds!!! ads = " + nameOf(ads));
    if (!IsAdsEnable()) return;
    if (!IsPreloadRewardAds()) {
        LogUtil::LogError("PlayRewardAds失败,激励广告尚未加载成功! ads = " + nameOf(ads));
        return;
    }
    record([ads](RecordManager& r) { r.RecordAdsBtnClick(ads); });
    host_.ShowSpinner();
    auto play = std::make_shared<Play>();
    play->ads = ads;
    play->onShowSuccess = std::move(onShowSuccess);
    play->onShowFailed = std::move(onShowFailed);
    play->onRewardClosed = std::move(onClosed);

    // A vendor that never answers must not hold the spinner for ever.
    std::weak_ptr<bool> alive = alive_;
    // Weak, so that the timer does not keep a play whose handlers have been dropped; it then finds
    // nothing and does nothing.
    std::weak_ptr<Play> pending = play;
    hub_.Env().After(kShowTimeoutSeconds, [this, alive, pending] {
        const std::shared_ptr<Play> p = pending.lock();
        // An advert that is already on screen may run longer than the time limit; only one that
        // neither showed nor ended is failed.
        if (!alive.lock() || !p || p->shown || p->ended) return;
        LogUtil::LogError("PlayRewardAds time-out! ads = " + nameOf(p->ads));
        RewardFailed(*p, std::string(kTimeoutError));
    });

    Ads()->PlayRewardAds(
        [this, alive, play] {
            if (alive.lock()) RewardShown(*play);
        },
        [this, alive, play](const std::string& e) {
            if (alive.lock()) RewardFailed(*play, e);
        },
        [this, alive, play](bool couldReward) {
            if (alive.lock()) RewardClosedStep(*play, couldReward);
        },
        [alive, play] {
            if (!alive.lock() || play->ended) return;
            LogUtil::Log("OnRewardAdsClick!!!");
            record([ads = play->ads](RecordManager& r) { r.RecordAdsClick(ads); });
        });
}

// Ignores a show that arrives after the time-out, because that play has already been reported as
// failed. The page's callback runs before the next preload is requested, so the page can note the
// show before any preload success message.
void AdsSDKManager::RewardShown(Play& play) {
    if (play.ended || play.shown) return;
    play.shown = true;
    LogUtil::Log("OnShowRewardAdsSuccess!!!");
    host_.StopAllAudio();
    host_.CloseSpinner();
    if (play.onShowSuccess) play.onShowSuccess();
    record([ads = play.ads](RecordManager& r) { r.RecordAdsShow(ads, true, ""); });
    PreloadRewardAds();
}

void AdsSDKManager::RewardFailed(Play& play, const std::string& error) {
    if (play.ended) return;
    // Set before the callback runs, so an event that arrives during it finds the play finished.
    play.ended = true;
    LogUtil::Log("OnShowRewardAdsFailed!!!");
    host_.CloseSpinner();
    if (play.onShowFailed) play.onShowFailed(error);
    record([ads = play.ads, error](RecordManager& r) { r.RecordAdsShow(ads, false, error); });
    PreloadRewardAds();
}

void AdsSDKManager::RewardClosedStep(Play& play, bool couldReward) {
    if (play.ended) return;  // one close per play
    play.ended = true;
    // Example: a close with couldReward true but no earlier show gives false, so the page gets no
    // reward and the daily task does not advance.
    couldReward = couldReward && play.shown;  // nothing for an advert that never showed
    LogUtil::Log(std::string("OnRewardAdsClosed!!! couldReward = ") + (couldReward ? "True" : "False"));
    MessageDispatcher::SendMessage("REWARD_ADS_PLAYEDCOMPLETE");
    host_.PlayCurrentSceneBgMusic();
    host_.CloseSpinner();
    if (play.onRewardClosed) play.onRewardClosed(couldReward);
    if (couldReward && play.ads == kDailyTaskAdvert) host_.UpdateTask("Play_Ads", 1, true);
    host_.AddRewardAdsShowTime();  // before the record: trackers count this advert
    record([ads = play.ads, couldReward](RecordManager& r) { r.RecordAdsShowEnd(ads, couldReward, ""); });
    host_.SetRewardAdsState(true);
    PreloadRewardAds();
}

// Works like PlayRewardAds but without spinner or time limit; a refused request is not counted and
// calls no callback.
void AdsSDKManager::PlayInterstitialAds(EAdsSundrys ads, Callback onShowSuccess, ErrorCallback onShowFailed,
                                        Callback onClosed) {
    LogUtil::Log("PlayInterstitialAds!!! ads = " + nameOf(ads));
    if (!IsAdsEnable()) return;
    if (!IsPreloadInterstitialAds()) {
        LogUtil::LogError("PlayInterstitialAds 失败,插屏广告尚未加载成功! ads = " + nameOf(ads));
        return;
    }
    host_.AddInterstitialAdsPlayTimes();  // counted at the request
    auto play = std::make_shared<Play>();
    play->ads = ads;
    play->onShowSuccess = std::move(onShowSuccess);
    play->onShowFailed = std::move(onShowFailed);
    play->onClosed = std::move(onClosed);
    std::weak_ptr<bool> alive = alive_;
    Ads()->PlayInterstitialAds(
        [this, alive, play] {
            if (alive.lock()) InterstitialShown(*play);
        },
        [this, alive, play](const std::string& e) {
            if (alive.lock()) InterstitialFailed(*play, e);
        },
        [this, alive, play] {
            if (alive.lock()) InterstitialClosedStep(*play);
        },
        [alive, play] {
            if (!alive.lock() || play->ended) return;
            LogUtil::Log("onInterstitialAdsClick!!!");
            record([ads = play->ads](RecordManager& r) { r.RecordAdsClick(ads); });
        });
}

void AdsSDKManager::InterstitialShown(Play& play) {
    if (play.ended || play.shown) return;
    play.shown = true;
    LogUtil::Log("onShowInterstitialAdsSuccess!!!");
    host_.StopAllAudio();
    if (play.onShowSuccess) play.onShowSuccess();
    // The countdown starts when the advert shows, not when it closes, so the time spent watching
    // is part of it.
    host_.StartInterstitialCountdown(kInterstitialCountdownSeconds);
    record([ads = play.ads](RecordManager& r) { r.RecordAdsShow(ads, true, ""); });
    PreloadInterstitialAds();
}

void AdsSDKManager::InterstitialFailed(Play& play, const std::string& error) {
    if (play.ended) return;
    play.ended = true;
    LogUtil::Log("onShowInterstitialAdsFailed!!!");
    if (play.onShowFailed) play.onShowFailed(error);
    record([ads = play.ads, error](RecordManager& r) { r.RecordAdsShow(ads, false, error); });
    PreloadInterstitialAds();
}

void AdsSDKManager::InterstitialClosedStep(Play& play) {
    if (play.ended) return;
    play.ended = true;
    LogUtil::Log("onInterstitialAdsClosed!!!");
    const auto v = static_cast<std::int32_t>(play.ads);
    if (v != 15 && v != 16 && v != 17) host_.PlayCurrentSceneBgMusic();  // the level's end plays its own
    if (play.onClosed) play.onClosed();
    record([ads = play.ads](RecordManager& r) { r.RecordAdsShowEnd(ads, true, ""); });
    PreloadInterstitialAds();
    // Set before the message goes out, so a listener that reads the flag finds it true.
    IsShowInterstitialAdsOver = true;
    MessageDispatcher::SendMessage("INTERSTITIAL_ADS_CLOSE");
}

}  // namespace m3
