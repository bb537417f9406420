/*
 * Keeps playing time and day changes in string preferences, driven by frame time. The constructor
 * reads what the last run left before anything is overwritten; afterwards Update gathers frame
 * time and hands over to Tick, which counts, stores the moment and looks for a passed hour. Clock
 * readings are taken anew from the device, and stored numbers pass through one strict reader and
 * one writer.
 */
#include "device/TimeManager.h"

#include "core/log/LogUtil.h"

#include "platform/storage/Prefs.h"

#include <charconv>
#include <cstdint>
#include <string>

namespace m3 {

TimeManager::TimeManager(const plat::ClockSource& clock, plat::Prefs& prefs, std::function<void()> onNewDay)
    : clock_(clock), prefs_(prefs), lastGameTime_(ReadStored(prefs, kGameTimeStampKey)) {
    const int64_t lastStart = ReadStored(prefs_, kGameStartTimeKey);
    const int64_t now = NowTimestamp();
    // A stored 0 counts as no earlier start, which is also what absent or unreadable text gives.
    if (lastStart == 0 || !TimeHelper::CheckIsTheSameDay(clock_, lastStart, now)) {
        LogUtil::Log("AnotherDay!!!");
        if (onNewDay) onNewDay();
    }
    WriteStored(prefs_, kGameStartTimeKey, now);
    // Without this the first Tick would compare with 0 and report an hour at once.
    lastTickLocal_ = LocalSeconds();
}

int64_t TimeManager::LocalSeconds() const {
    return std::chrono::floor<std::chrono::seconds>(Now().time_since_epoch()).count();
}

int64_t TimeManager::NowTimestamp() const {
    return TimeHelper::ConvertDateTimeToTimestamp(clock_, Now());
}

LocalDateTime TimeManager::Now() const {
    const plat::UtcTime now = clock_.utcNow();
    return LocalDateTime(now.time_since_epoch() + clock_.localOffsetAt(now));
}

bool TimeManager::CheckIsToday(int64_t timestamp) const {
    return TimeHelper::CheckIsTheSameDay(clock_, timestamp, NowTimestamp());
}

int64_t TimeManager::GetTodayTimeRemaining() const {
    // Measured between instants, so a daylight-saving change tonight is counted.
    const LocalDateTime now = Now();
    const auto midnight = std::chrono::floor<std::chrono::days>(now) + std::chrono::days(1);
    const int64_t next = TimeHelper::ConvertDateTimeToTimestamp(clock_, LocalDateTime(midnight));
    // At 23:59:58.400 there are 1.6 seconds left, and rounding down gives 1.
    const auto left = std::chrono::sys_seconds(std::chrono::seconds(next)) - clock_.utcNow();
    return std::chrono::floor<std::chrono::seconds>(left).count();
}

void TimeManager::SetServerTimestamp(int64_t timestamp) {
    LogUtil::Log("SetServerTimestamp,timestamp = " + std::to_string(timestamp));
}

void TimeManager::Update(float frameSeconds) {
    accumulator_ += frameSeconds;
    if (accumulator_ < UPDATE_RATE) return;
    // The excess is dropped, not carried over: frames of 0.3 s tick at every fourth one, at 1.2 s,
    // and a 5 s frame ticks once.
    accumulator_ = 0.0f;
    Tick();
}

void TimeManager::Tick() {
    const int64_t today = ReadStored(prefs_, kTodayGameTimeKey);
    WriteStored(prefs_, kTodayGameTimeKey, today < INT64_MAX ? today + 1 : today);
    WriteStored(prefs_, kGameTimeStampKey, NowTimestamp());
    // Ticks come about a second apart but may skip a second: the moment is passed, not read.
    const int64_t local = LocalSeconds();
    // The count must be greater, not merely different, so a clock set back calls nothing; a jump
    // over several hours calls once.
    const bool passed = HourOf(local) > HourOf(lastTickLocal_);
    lastTickLocal_ = local;
    if (passed && onIntegralPoint_) onIntegralPoint_();
}

int64_t TimeManager::HourOf(int64_t localSeconds) {
    // The count of hh:00:03 moments up to this second, rounded down for times before 1970 too.
    const int64_t shifted = localSeconds - kIntegralPointSecond;
    // Second 3602 gives 3599 and hour 0, second 3603 gives hour 1. Second 2 gives -1, where plain
    // division would give 0, the same as second 3.
    return shifted / 3600 - (shifted % 3600 < 0 ? 1 : 0);
}

int64_t TimeManager::ReadStored(const plat::Prefs& prefs, std::string_view key) {
    const std::string text = prefs.getString(key);
    if (text.empty()) return 0;
    int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) {
        LogUtil::LogError("stored " + std::string(key) + " is not a number");
        return 0;
    }
    return value;
}

void TimeManager::WriteStored(plat::Prefs& prefs, std::string_view key, int64_t value) {
    prefs.setString(key, std::to_string(value));
}

}  // namespace m3
