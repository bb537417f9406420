#pragma once

// RecordManager: the one entry point of every analytics report. Each Record* call goes unchanged,
// synchronously and in the hub's order, to the hook of the same name on every adapter.
//
// Consent comes first: until the player has consented (the privacy page, and the consent form on
// the channels that ask) reports wait in a queue of at most kMaxQueued (the oldest dropped). A
// grant starts the trackers and delivers the queue in order; a refusal drops it and every later
// report.
//
// The first-day count: every 5 s on the platform clock, while the game clock is on the account's
// creation day, 5 s are added to the player's online time and reported (reason 143).
// Main thread only.

#include "sdk/hub/SDKManager.h"

#include <cstddef>
#include <deque>
#include <functional>

namespace m3 {

class RecordManager {
public:
    static constexpr std::size_t kMaxQueued = 500;
    static constexpr double kFirstDayStepSeconds = 5.0;
    enum class EConsent { Waiting, Granted, Refused };

    explicit RecordManager(SDKManager& hub);
    ~RecordManager();
    RecordManager(const RecordManager&) = delete;
    RecordManager& operator=(const RecordManager&) = delete;

    static RecordManager* Instance();
    static void SetInstance(RecordManager* recorder);

    // The player's answer; the first one counts.
    void SetConsent(bool granted);
    EConsent Consent() const { return consent_; }
    std::size_t QueuedCount() const { return queue_.size(); }
    std::size_t DroppedCount() const { return dropped_; }

    // One pass of the first-day count (the timer runs it every 5 s).
    void FirstDayPass();

#define M3_SDK_HOOK(name, params, args) void name params;
#include "sdk/hub/SdkHooks.def"
#undef M3_SDK_HOOK

private:
    using Report = std::function<void(SDKBase&)>;
    void Fan(Report report);
    void ScheduleFirstDay();

    SDKManager& hub_;
    EConsent consent_ = EConsent::Waiting;
    std::deque<Report> queue_;
    std::size_t dropped_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace m3
