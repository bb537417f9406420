#pragma once

// AdvertSdk: the advert mediation service of this desktop build (one rewarded and one
// interstitial unit per game): it takes the key and privacy flags, starts, keeps readiness per
// unit, loads, shows and raises the advert events as scripted, and records every call, so the
// advert code above it runs and is tested without a vendor library.
//
// Nothing is ready unless a test scripts it: an unscripted load fails ("No fill") a frame later.
// A scripted load is answered after its frames, loaded or failed. Showing a ready advert plays
// the unit's show script: displayed (or a display failure with its code), then reward, hide and
// revenue as scripted, each after its frames. Every event but revenue is delivered from step(),
// the main thread's frame pump; revenue comes from a std::thread of its own, as the vendor's
// does, so its listener must hand it over. Tests may also fire any event by hand.

#include "platform/sdk/SdkRecorder.h"

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace m3::plat::sdk {

enum class AdKind : std::int32_t { Rewarded = 0, Interstitial = 1 };

// What the vendor tells about a served advert.
struct AdInfo {
    std::string adUnitId;
    std::string networkName;
    std::string format;
    std::string placement;
    double revenue = 0.0;
};

struct AdvertListener {
    std::function<void(AdKind, const std::string& unit)> loaded;
    std::function<void(AdKind, const std::string& unit, const std::string& error)> loadFailed;
    std::function<void(AdKind, const std::string& unit, const std::string& errorCode)> displayFailed;
    std::function<void(AdKind, const std::string& unit)> displayed;
    std::function<void(AdKind, const std::string& unit)> clicked;
    std::function<void(AdKind, const std::string& unit)> hidden;
    std::function<void(const std::string& unit)> rewarded;
    std::function<void(AdKind, const AdInfo& info)> revenuePaid;  // on the vendor's thread
};

struct AdLoadScript {
    int frames = 1;     // steps until the answer
    std::string error;  // empty: loaded
};

struct AdShowScript {
    bool answer = true;        // false: the vendor never answers the show
    std::string displayError;  // not empty: a display failure with this code, nothing else follows
    bool reward = true;        // rewarded units only
    int rewardFrames = 2;      // after displayed; -1: never
    int hideFrames = 3;        // after displayed; -1: never (the player never comes back)
    std::optional<AdInfo> revenue = AdInfo{"", "StandInNetwork", "REWARDED", "", 0.01};
};

class AdvertSdk : public SdkRecorder {
public:
    AdvertSdk() = default;
    ~AdvertSdk();

    void setSdkKey(const std::string& key) { record("setSdkKey", {Redacted(key)}); }
    void setHasUserConsent(bool v);
    void setIsAgeRestrictedUser(bool v);
    void setDoNotSell(bool v);
    // Answered from the next step(); records the flags it started with.
    void initialize(std::function<void()> onInitialized);
    bool isInitialized() const;
    void showMediationDebugger() { record("showMediationDebugger"); }
    void setVerboseLogging(bool on) { record("setVerboseLogging", {on ? "on" : "off"}); }
    void setCreativeDebuggerEnabled(bool on) { record("setCreativeDebuggerEnabled", {on ? "on" : "off"}); }
    void setListener(AdvertListener listener);

    bool isReady(AdKind kind, const std::string& unit) const;
    void load(AdKind kind, const std::string& unit);
    void show(AdKind kind, const std::string& unit);

    // The frame pump: delivers the events that are due. Main thread.
    void step();
    // Waits for the revenue thread (tests; the destructor).
    void join();

    // ---- Scripting ----
    void scriptLoad(AdKind kind, AdLoadScript script);  // the next loads of the kind, until changed
    void scriptShow(AdKind kind, AdShowScript script);
    void makeReady(AdKind kind, const std::string& unit);  // as if a load had finished unseen
    void fireHidden(AdKind kind, const std::string& unit);
    void fireReward(const std::string& unit);
    void fireClick(AdKind kind, const std::string& unit);
    void fireRevenue(AdKind kind, AdInfo info);  // from a thread of its own
    std::size_t pendingEvents() const;

    static const char* KindName(AdKind kind) {
        return kind == AdKind::Rewarded ? "rewarded" : "interstitial";
    }

private:
    struct Pending {
        int frames;
        std::function<void()> fire;
    };
    void after(int frames, std::function<void()> fire);
    AdvertListener listenerCopy() const;

    mutable std::mutex mutex_;  // the listener; every other field is main-thread
    AdvertListener listener_;
    std::thread revenueThread_;  // one at a time: the next waits for the last

    bool consent_ = false, ageRestricted_ = false, doNotSell_ = false;
    bool initialized_ = false;
    std::function<void()> onInitialized_;
    std::map<std::pair<AdKind, std::string>, bool> ready_;
    std::map<AdKind, AdLoadScript> loadScripts_;
    std::map<AdKind, AdShowScript> showScripts_;
    std::vector<Pending> pending_;
};

}  // namespace m3::plat::sdk
