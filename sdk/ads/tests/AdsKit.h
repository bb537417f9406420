/*
 * Lets tests drive the real adapter and advert manager against scripted vendor answers and read
 * back what happened. One global pointer leads note() to the journal of the living Bench, so the
 * tracker, the host, the bus listeners and a test's own callbacks write to a single list in call
 * order. Because of that pointer, only one Bench may be in use at a time. Time stands still until
 * a test calls Frames, Seconds or Start, so scripts and switches set beforehand apply from the
 * first frame.
 */
#pragma once

// A test bench for the advert side: the fake SDK environment with the mediation keys, a hub of the
// advert adapter and a recording tracker, the recorder with consent, the advert manager over a
// recording host, and one journal of what happened in order ("host spinner on", "record
// AdsShowEnd 3 1", "bus REWARD_ADS_PLAYEDCOMPLETE", ...). Frames run on the environment's clock.

#include "sdk/ads/AdsSDKManager.h"
#include "sdk/ads/SelfMaxSDK.h"
#include "sdk/hub/RecordManager.h"
#include "sdk/tests/SdkFixture.h"

#include "core/app/MessageDispatcher.h"

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace m3::ads_kit {

using plat::sdk::AdKind;

// Returns a reference to the pointer itself, so Bench can assign through it. As an inline
// function's static it is one object for the whole test program.
inline std::vector<std::string>*& journalSink() {
    static std::vector<std::string>* sink = nullptr;
    return sink;
}
// With no Bench alive the line is dropped.
inline void note(std::string line) {
    if (journalSink() != nullptr) journalSink()->push_back(std::move(line));
}

// Writes calls as "record", the name, the placement number and, for results, the ok flag with the
// error text joined straight on: placement 1 failing with "No fill" gives "record
// PreloadAdsCallback 1 0No fill".
class RecordingTracker : public SDKBase {
public:
    std::string_view ClassName() const override { return "RecordingTracker"; }
    void RecordPreloadAds(EAdsSundrys ads) override { note("record PreloadAds " + n(ads)); }
    void RecordPreloadAdsCallback(EAdsSundrys ads, bool ok, const std::string& e) override {
        note("record PreloadAdsCallback " + n(ads) + " " + f(ok) + e);
    }
    void RecordAdsBtnClick(EAdsSundrys ads) override { note("record AdsBtnClick " + n(ads)); }
    void RecordAdsBtnShow(EAdsSundrys ads) override { note("record AdsBtnShow " + n(ads)); }
    void RecordFuctionBtnClick(ERecordSundryType type, const RecordDatas&) override {
        note("record FuctionBtnClick " + std::to_string(static_cast<int>(type)));
    }
    void RecordAdsShow(EAdsSundrys ads, bool ok, const std::string& e) override {
        note("record AdsShow " + n(ads) + " " + f(ok) + e);
    }
    void RecordAdsClick(EAdsSundrys ads) override { note("record AdsClick " + n(ads)); }
    void RecordAdsShowEnd(EAdsSundrys ads, bool ok, const std::string& e) override {
        note("record AdsShowEnd " + n(ads) + " " + f(ok) + e);
    }
    // Revenue stays out of the journal. The thread id is kept beside each record, at the same
    // index, so a test can check where the recording ran.
    void RecordAdRevenuePaid(AdRevenuePaidData data) override {
        revenue.push_back(std::move(data));
        revenueThreads.push_back(std::this_thread::get_id());
    }
    std::vector<AdRevenuePaidData> revenue;
    std::vector<std::thread::id> revenueThreads;

private:
    static std::string n(EAdsSundrys ads) { return std::to_string(static_cast<int>(ads)); }
    static std::string f(bool ok) { return ok ? "1" : "0"; }
};

// Answers the manager's questions from plain fields that a test may flip at any moment, and notes
// its commands in the journal. Interstitial plays are the exception: they go into a counter, not a
// line.
class RecordingHost : public AdsHost {
public:
    bool EnableAds() const override { return enable; }
    bool AdsState() const override { return state; }
    bool HasNetwork() const override { return network; }
    bool IsInBattle() const override { return inBattle; }
    void ShowSpinner() override { note("host spinner on"); }
    void CloseSpinner() override { note("host spinner off"); }
    void StopAllAudio() override { note("host stop audio"); }
    void PlayCurrentSceneBgMusic() override { note("host music"); }
    void AddInterstitialAdsPlayTimes() override { ++interstitialPlays; }
    void AddRewardAdsShowTime() override { note("host show time +1"); }
    void SetRewardAdsState(bool) override { note("host watched flag"); }
    void UpdateTask(const std::string& flag, std::int32_t count, bool force) override {
        note("host task " + flag + " " + std::to_string(count) + (force ? " forced" : ""));
    }
    void StartInterstitialCountdown(double seconds) override {
        // The cast drops any fraction, so 60.0 seconds reads "host countdown 60".
        note("host countdown " + std::to_string(static_cast<int>(seconds)));
    }
    bool enable = true, state = true, network = true, inBattle = false;
    int interstitialPlays = 0;
};

// Show scripts: the vendor never answers; a display failure with its code.
inline plat::sdk::AdShowScript Silent() {
    plat::sdk::AdShowScript s;
    s.answer = false;
    return s;
}
inline plat::sdk::AdShowScript Failing(std::string code) {
    plat::sdk::AdShowScript s;
    s.displayError = std::move(code);
    return s;
}

// Bench puts these ids into the channel keys, and tests pass the same ids to the vendor when they
// make an advert ready or fire its events.
inline constexpr const char* kRewardedUnit = "unitRewardA1";
inline constexpr const char* kInterstitialUnit = "unitInterB2";

class Bench {
public:
    explicit Bench(bool withManager = true) {
        // Set before anything else is built, so lines noted during construction are kept.
        journalSink() = &journal;
        env = std::make_shared<sdk_test::FakeEnvironment>();
        SetKeys("maxKeyZ9q", kRewardedUnit, kInterstitialUnit);
        // A release server keeps the adapter's mediation debugger off.
        server = EServerType::release;
        env->server = server;
        // The tracker must stay last in this list, because it is fetched below with back().
        hub = std::make_unique<SDKManager>(
            env, std::vector<SDKManager::AdapterEntry>{
                     {"SelfMaxSDK", [] { return std::make_unique<SelfMaxSDK>(); }},
                     {"RecordingTracker", [] { return std::make_unique<RecordingTracker>(); }}});
        max = dynamic_cast<SelfMaxSDK*>(hub->GetAdsSDK());
        tracker = dynamic_cast<RecordingTracker*>(hub->SDKList().back().get());
        recorder = std::make_unique<RecordManager>(*hub);
        RecordManager::SetInstance(recorder.get());
        // Consent is answered before the first frame, so the adapter's delayed start does not go
        // into its waiting loop.
        recorder->SetConsent(true);
        for (const char* name : {"PRELOAD_REWARD_ADS_SUCCESS", "PRELOAD_INTERSTITIAL_ADS_SUCCESS",
                                 "REWARD_ADS_PLAYEDCOMPLETE", "INTERSTITIAL_ADS_CLOSE"}) {
            MessageDispatcher::AddListener(
                name, MessageHandler::Keyed(
                          this, name, [name = std::string(name)](const IMessage&) { note("bus " + name); }));
        }
        if (withManager) {
            manager = std::make_unique<AdsSDKManager>(*hub, host);
            AdsSDKManager::SetInstance(manager.get());
        }
    }
    ~Bench() {
        // Teardown runs against the order of construction: the manager and the recorder were built
        // on the hub and go before it. The recorder's global pointer is cleared before the object
        // dies, and the journal is unhooked last, so lines noted during teardown still have a
        // target.
        manager.reset();
        RecordManager::SetInstance(nullptr);
        recorder.reset();
        hub.reset();
        MessageDispatcher::Reset();
        journalSink() = nullptr;
    }
    Bench(const Bench&) = delete;
    Bench& operator=(const Bench&) = delete;

    // Only the Android units are filled, which the adapter reads on every platform but iOS. It
    // reads them when its start timer fires, so a test can still change them after construction,
    // before the first half second has run.
    void SetKeys(const std::string& key, const std::string& rewarded, const std::string& interstitial) {
        env->channel->MaxSDK.AppLovinSDKKey = key;
        env->channel->MaxSDK.AndroidRewardedAdUnit = rewarded;
        env->channel->MaxSDK.AndroidInterstitialAdUnit = interstitial;
    }

    plat::sdk::AdvertSdk& vendor() { return env->Vendors().adverts; }

    // Frames of 0.1 s: the timers due, then the hub's frame step (the vendor's pump).
    void Frames(int count, double step = 0.1) {
        for (int i = 0; i < count; ++i) {
            env->Advance(step);
            hub->Update();
        }
    }
    // Adding 0.5 rounds to the nearest frame, so a product such as 4.9 * 10 that lands just under
    // 49 does not lose one.
    void Seconds(double seconds) { Frames(static_cast<int>(seconds * 10 + 0.5)); }

    // Up and running: the start, the first interstitial load answered as scripted.
    void Start() { Frames(8); }

    // The journal lines that start with prefix, in order.
    std::vector<std::string> Lines(const std::string& prefix) const {
        // A trailing space in the prefix matters: "record PreloadAds " leaves out the "record
        // PreloadAdsCallback" lines.
        std::vector<std::string> out;
        for (const std::string& line : journal)
            if (line.rfind(prefix, 0) == 0) out.push_back(line);
        return out;
    }
    // Compares whole lines, so counting "record PreloadAds 1" does not pick up "record PreloadAds
    // 13".
    std::size_t Count(const std::string& line) const {
        std::size_t n = 0;
        for (const std::string& l : journal) n += l == line ? 1 : 0;
        return n;
    }

    std::vector<std::string> journal;
    EServerType server;
    std::shared_ptr<sdk_test::FakeEnvironment> env;
    std::unique_ptr<SDKManager> hub;
    // Both raw pointers lead to adapters the hub owns and are valid only while it lives.
    SelfMaxSDK* max = nullptr;
    RecordingTracker* tracker = nullptr;
    std::unique_ptr<RecordManager> recorder;
    // Declared before the manager, which is given it by reference, so it also outlives the
    // manager.
    RecordingHost host;
    std::unique_ptr<AdsSDKManager> manager;
};

}  // namespace m3::ads_kit
