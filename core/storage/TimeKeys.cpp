/*
 * Keeps play times, energy values and a few day and task values under fixed keys, and answers two
 * questions from them: whether the last recorded start was today, and whether the game start stamp
 * is under twelve seconds old. Both answers depend on an earlier write, by SetLastGameTime and
 * RecordGameStartTimeStamp. GameTimeStamp, GameStartTime and GameStartTimeStamp are three separate
 * keys with separate writers.
 */
#include "core/storage/TimeKeys.h"

#include "core/log/LogUtil.h"
#include "core/storage/StoreClock.h"

#include <algorithm>
#include <limits>

namespace m3 {

void TimeKeys::SetGameTimeStamp(std::int64_t time) {
    SetLong("GameTimeStamp", time);
}
std::int64_t TimeKeys::GetGameTimeStamp() {
    return GetLong("GameTimeStamp");
}
void TimeKeys::SetLastGameTime() {
    SetLong("GameStartTime", StoreNowTimestamp());
}
std::int64_t TimeKeys::GetLastGameTime() {
    return GetLong("GameStartTime");
}
// Ask before SetLastGameTime records the new start; afterwards the answer is true for the rest of
// that day.
bool TimeKeys::CheckHasPlayGameToday() {
    return CheckIsTheSameDay(GetLastGameTime(), StoreNowTimestamp());
}
void TimeKeys::SetTodayGameTime(std::int32_t seconds) {
    SetInt("TodayGameTime", seconds);
}
std::int32_t TimeKeys::GetTodayGameTime() {
    return GetInt("TodayGameTime", 0);
}
void TimeKeys::DeleteTodayGameTime() {
    DeleteKey("TodayGameTime");
}

// Tests the stored text and not its number, so a stamp of 0 counts as recorded and is kept unless
// forced.
void TimeKeys::RecordGameStartTimeStamp(bool force) {
    if (force || GetValue<std::string>("GameStartTimeStamp").empty()) {
        SetLong("GameStartTimeStamp", StoreNowTimestamp());
    }
}

bool TimeKeys::CheckTeamWebsockConnecting() {
    if (GetValue<std::string>("GameStartTimeStamp").empty()) return false;
    const std::int64_t stamp = GetLong("GameStartTimeStamp");
    const std::int64_t now = StoreNowTimestamp();
    std::int64_t elapsed = 0;
    // A stamp so far off that the difference overflows is far in the past (or the future).
    if (__builtin_sub_overflow(now, stamp, &elapsed)) return stamp > 0;
    // With a stamp of 1000, now 1011 gives 11 and true, now 1012 gives 12 and false. A stamp ahead
    // of now gives a negative value, which also counts as inside the window.
    return elapsed < kTeamWebsockWindowSeconds;
}

void TimeKeys::SetEnergyRecoveryStartTime(std::int64_t value) {
    LogUtil::LogFormat("SetEnergyRecoveryStartTime!value = {0}", value);
    SetLong("EnergyRecoveryStartTime", value);
}
std::int64_t TimeKeys::GetEnergyRecoveryStartTime() {
    return GetLong("EnergyRecoveryStartTime");
}

std::int32_t TimeKeys::GetOverstepEnergy() {
    return GetInt("overstepEnergy", 0);
}
void TimeKeys::SetOverstepEnergy(std::int32_t value) {
    LogUtil::LogFormat("设置超出上限的体力值，overstepEnergy = {0}", value);
    SetInt("overstepEnergy", value);
}
// Clamps to the range 0 to the int32 maximum: 3 with a change of -5 gives -2 and stores 0. Saving
// through SetOverstepEnergy also logs the result.
void TimeKeys::ChangeOverstepEnergy(std::int32_t change) {
    const std::int64_t sum = std::int64_t{GetOverstepEnergy()} + change;  // 64 bits: no overflow
    const std::int64_t kept =
        sum < 0 ? 0 : std::min<std::int64_t>(sum, std::numeric_limits<std::int32_t>::max());
    SetOverstepEnergy(static_cast<std::int32_t>(kept));
}
void TimeKeys::DeleteOverstepEnergy() {
    DeleteKey("overstepEnergy");
}

void TimeKeys::SetEnergyCD(std::int32_t value) {
    LogUtil::LogFormat("SetEnergyCD,value = {0}", value);
    SetInt("EnergyCD", value);
}
std::int32_t TimeKeys::GetEnergyCD() {
    return GetInt("EnergyCD", 0);
}
void TimeKeys::SetContinueDay(std::int32_t value) {
    SetInt("ContinueDay", value);
}
std::int32_t TimeKeys::GetContinueDay() {
    return GetInt("ContinueDay", 0);
}
void TimeKeys::SetTaskEndTime(std::int64_t seconds) {
    SetLong("TaskEndTime", seconds);
}
std::int64_t TimeKeys::GetTaskEndTime() {
    return GetLong("TaskEndTime");
}
void TimeKeys::DeleteTaskEndTime() {
    DeleteKey("TaskEndTime");
}

}  // namespace m3
