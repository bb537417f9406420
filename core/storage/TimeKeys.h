#pragma once

// TimeKeys: when the game last ran, how long it was played today, when it was started against
// server time, and the few energy values kept outside the player archive. Time stamps are
// seconds since 1970-01-01 UTC, stored as decimal text. "Now" and "the same day" come from
// StoreClock until the game's own time keeping exists.

#include "core/storage/MemoryStore.h"

#include <cstdint>

namespace m3 {

class TimeKeys : public MemoryStore {
public:
    static constexpr std::int64_t kTeamWebsockWindowSeconds = 12;

    static void SetGameTimeStamp(std::int64_t time);
    static std::int64_t GetGameTimeStamp();
    static void SetLastGameTime();  // the current time
    static std::int64_t GetLastGameTime();
    static bool CheckHasPlayGameToday();  // the last start and now fall on the same local date
    static void SetTodayGameTime(std::int32_t seconds);
    static std::int32_t GetTodayGameTime();
    static void DeleteTodayGameTime();
    static void RecordGameStartTimeStamp(bool force);  // keeps the first stamp unless forced
    static bool CheckTeamWebsockConnecting();          // less than 12 s since the stamp
    static void SetEnergyRecoveryStartTime(std::int64_t value);
    static std::int64_t GetEnergyRecoveryStartTime();
    static std::int32_t GetOverstepEnergy();
    static void SetOverstepEnergy(std::int32_t value);
    static void ChangeOverstepEnergy(std::int32_t change);  // never below 0
    static void DeleteOverstepEnergy();
    static void SetEnergyCD(std::int32_t value);
    static std::int32_t GetEnergyCD();
    static void SetContinueDay(std::int32_t value);
    static std::int32_t GetContinueDay();
    static void SetTaskEndTime(std::int64_t seconds);
    static std::int64_t GetTaskEndTime();
    static void DeleteTaskEndTime();
};

}  // namespace m3
