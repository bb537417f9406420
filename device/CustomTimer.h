#pragma once

// CustomTimer: named countdowns in whole seconds that keep running in the background and across
// restarts. Each tick (once a second of frame time) takes the time measured by the clocks off
// every countdown, tells its listeners the time left and ends those that reach zero. The list is
// stored every 5 s and read back at creation. Its owner calls Update with each frame's time.
// Main thread only.

#include "platform/base/Delegate.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace m3 {
namespace plat {
class ClockSource;
class Prefs;
}  // namespace plat

class TimerData {
public:
    using TimeChanged = plat::Delegate<int64_t>;
    using Complete = plat::Delegate<>;

    std::string Flag;
    int64_t LeftTime = 0;
    int64_t ElapsedRealtime = 0;  // device seconds since boot at the last update
    int64_t ServerTimestamp = 0;  // server Unix seconds at the last update; 0 when none was known
    TimeChanged OnTimeChanged;
    Complete OnComplete;
    std::vector<std::pair<std::string, TimeChanged>> OnTimeChangedDic;  // in the order keys came
    std::vector<std::pair<std::string, Complete>> OnCompleteDic;

    bool IsTimerOver() const { return LeftTime < 1; }
    std::string ToString() const;  // empty while logging is off

    // A listener that throws, or whose owner is gone, is dropped; the others still run.
    void InvokeTimeChanged(int64_t time);
    void InvokeTimeOver();
};

class CustomTimer {
public:
    using GetServerTimestampHandler = std::function<int64_t()>;

    static constexpr std::string_view kTimerDataCacheKey = "TimerDataCache";
    static constexpr std::string_view kLastCloseElapsedKey = "LAST_CLOSE_GAME_ELAPSED_TIME_KEY";
    static constexpr std::string_view kLastCloseTimeKey = "LAST_CLOSE_GAME_TIME_KEY";
    static constexpr std::string_view kLastCloseLocalTimeKey = "LAST_CLOSE_GAME_LOCAL_TIME_KEY";
    static constexpr float UPDATE_RATE = 1.0f;
    static constexpr float SAVE_RATE = 5.0f;

    // Reads the stored list and the last-close values, then runs one tick.
    CustomTimer(const plat::ClockSource& clock, plat::Prefs& prefs);

    void SetTimerListener(const std::string& flag, int64_t seconds, TimerData::Complete onComplete = {},
                          TimerData::TimeChanged onTimeChanged = {});
    void AddListenerToExistTimer(const std::string& flag, const std::string& key,
                                 TimerData::TimeChanged onTimeChanged, TimerData::Complete onComplete);
    void RemoveTimerListerner(const std::string& flag, const std::string& key);
    void RemoveTimer(const std::string& flag, bool invokeComplete);
    bool ExistTimer(const std::string& flag) const { return find(flag) != nullptr; }
    int64_t GetLeftTime(const std::string& flag) const;
    void SetLeftTime(const std::string& flag, int64_t seconds);
    void AddTime(const std::string& flag, int64_t seconds);
    const TimerData* GetTimer(const std::string& flag) const { return find(flag).get(); }
    void SetServerTimestamp(GetServerTimestampHandler source);
    int64_t GetElapsedRealtime() const;

    int64_t LastCloseGameElapsedTime() const { return lastCloseElapsed_; }
    int64_t LastCloseGameTime() const { return lastCloseTime_; }
    int64_t LastCloseGameLocalTime() const { return lastCloseLocal_; }
    std::size_t Count() const { return timers_.size(); }

    void Update(float frameSeconds);
    void HandleTimer();  // one tick
    void Save();         // the list as stored text

private:
    std::shared_ptr<TimerData> find(const std::string& flag) const;
    void HandleSingleTimeDataAction(const std::shared_ptr<TimerData>& data);
    int64_t localNow() const;
    void load();

    const plat::ClockSource& clock_;
    plat::Prefs& prefs_;
    std::vector<std::shared_ptr<TimerData>> timers_;  // shared: a listener may remove its own countdown
    GetServerTimestampHandler serverTime_;
    int64_t lastCloseElapsed_ = 0;
    int64_t lastCloseTime_ = 0;
    int64_t lastCloseLocal_ = 0;
    int64_t currentElapsed_ = 0;
    bool firstTick_ = true;
    float tickAccumulator_ = 0.0f;
    float saveAccumulator_ = 0.0f;
};

}  // namespace m3
