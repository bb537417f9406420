#pragma once

// TimeManager: the game clock on the device's clock: now as Unix seconds and as a local date,
// a once-per-second count of today's playing time and of the last moment the game ran, the
// new-day check made once at start, and the hourly call at minute 0, second 3 of each local hour.
// Its owner calls Update with each frame's time. Main thread.

#include "device/TimeHelper.h"

#include <cstdint>
#include <functional>
#include <string_view>

namespace m3 {
namespace plat {
class Prefs;
}

class TimeManager {
public:
    static constexpr std::string_view kGameTimeStampKey = "GameTimeStamp";
    static constexpr std::string_view kGameStartTimeKey = "GameStartTime";
    static constexpr std::string_view kTodayGameTimeKey = "TodayGameTime";
    static constexpr float UPDATE_RATE = 1.0f;

    // Reads the last tick's clock and makes the new-day check: when the last start lies on another
    // local day (or there was none), onNewDay runs (it resets the daily state). The start is then
    // stored as the latest.
    TimeManager(const plat::ClockSource& clock, plat::Prefs& prefs, std::function<void()> onNewDay);

    int64_t NowTimestamp() const;
    LocalDateTime Now() const;
    LocalDateTime LocalTime() const { return Now(); }
    int64_t LocalTimestamp() const { return NowTimestamp(); }
    int64_t LastGameTime() const { return lastGameTime_; }
    bool CheckIsToday(int64_t timestamp) const;
    int64_t GetTodayTimeRemaining() const;       // whole seconds to the next local midnight
    void SetServerTimestamp(int64_t timestamp);  // logs only: the clock stays on the device

    void Update(float frameSeconds);

    // Called once for each local hh:00:03 that a tick passes (never twice for one hour, however
    // long the frames, and not for the hour the clock stands in at start).
    void SetIntegralPointHandler(std::function<void()> handler) { onIntegralPoint_ = std::move(handler); }
    static constexpr int64_t kIntegralPointSecond = 3;

    static int64_t ReadStored(const plat::Prefs& prefs, std::string_view key);  // 0 when absent or unreadable
    static void WriteStored(plat::Prefs& prefs, std::string_view key, int64_t value);

private:
    void Tick();
    int64_t LocalSeconds() const;
    static int64_t HourOf(int64_t localSeconds);

    const plat::ClockSource& clock_;
    plat::Prefs& prefs_;
    int64_t lastGameTime_ = 0;
    float accumulator_ = 0.0f;
    std::function<void()> onIntegralPoint_;
    int64_t lastTickLocal_ = 0;  // local seconds at the last tick (or at start)
};

}  // namespace m3
