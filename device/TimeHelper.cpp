/*
 * Turns Unix seconds into local calendar readings and back, asking the caller's clock for the zone
 * offset on each conversion, so nothing is stored here. Text goes through the number parser and
 * then the timestamp conversion; two timestamps are compared by way of their local dates. The day
 * checks cut a date down to year, month and day and ignore the time of day.
 */
#include "device/TimeHelper.h"

#include "core/log/LogUtil.h"

#include <algorithm>
#include <charconv>

namespace m3 {

namespace {
using std::chrono::milliseconds;
using std::chrono::seconds;

// Nearest whole second of a millisecond count, halves to even.
int64_t roundSeconds(int64_t millis) {
    // Division truncates toward zero, so a negative count is first shifted to the floor with a
    // rest of 0 to 999. Example: -1500 gives -1 and -500, then -2 and 500; -2 is even, so it
    // stays. 3500 gives 3 and 500 and goes up to 4.
    int64_t whole = millis / 1000;
    int64_t rest = millis % 1000;
    if (rest < 0) {
        rest += 1000;
        whole -= 1;
    }
    if (rest > 500 || (rest == 500 && whole % 2 != 0)) whole += 1;
    return whole;
}

std::chrono::year_month_day dayOf(LocalDateTime date) {
    return std::chrono::year_month_day(std::chrono::floor<std::chrono::days>(date));
}
}  // namespace

int64_t TimeHelper::ConvertDateTimeToTimestamp(const plat::ClockSource& clock, LocalDateTime date) {
    // Local = UTC + offset(UTC): guess with the offset at the local reading, then settle on the
    // offset at the guessed instant (a second pass covers a change between the two).
    plat::UtcTime guess(date.time_since_epoch());
    for (int pass = 0; pass < 2; ++pass)
        guess = plat::UtcTime(date.time_since_epoch() - clock.localOffsetAt(guess));
    return roundSeconds(guess.time_since_epoch().count());
}

LocalDateTime TimeHelper::ConvertTimestampToDateTime(const plat::ClockSource& clock, int64_t timestamp) {
    // Beyond about ±3000 years the milliseconds would overflow; such a stamp is clamped there.
    constexpr int64_t kLimit = int64_t{100'000'000'000};
    const plat::UtcTime instant{seconds(std::clamp(timestamp, -kLimit, kLimit))};
    return LocalDateTime(instant.time_since_epoch() + clock.localOffsetAt(instant));
}

LocalDateTime TimeHelper::ZeroDate() {
    return LocalDateTime(std::chrono::local_days(std::chrono::year(1) / 1 / 1).time_since_epoch());
}

LocalDateTime TimeHelper::ConvertStringToDateTime(const plat::ClockSource& clock,
                                                  std::string_view timeStamp) {
    if (timeStamp.empty()) {
        LogUtil::LogError("ConvertStringToDateTime error, timeStamp is null !");
        return ZeroDate();
    }
    int64_t value = 0;
    const auto [end, ec] = std::from_chars(timeStamp.data(), timeStamp.data() + timeStamp.size(), value);
    // A number followed by other characters, such as 12x, parses as 12 but stops early, so the end
    // is checked as well as the error.
    if (ec != std::errc() || end != timeStamp.data() + timeStamp.size()) {
        LogUtil::LogError("ConvertStringToDateTime error, timeStamp is not a number");
        return ZeroDate();
    }
    return ConvertTimestampToDateTime(clock, value);
}

bool TimeHelper::CheckIsTheSameDay(const plat::ClockSource& clock, int64_t first, int64_t second) {
    return CheckIsTheSameDay(ConvertTimestampToDateTime(clock, first),
                             ConvertTimestampToDateTime(clock, second));
}

bool TimeHelper::CheckIsTheSameDay(LocalDateTime first, LocalDateTime second) {
    return dayOf(first) == dayOf(second);
}

// Order counts: the 5th then the 6th is true, the 6th then the 5th is false.
bool TimeHelper::IsAddOne(LocalDateTime first, LocalDateTime second) {
    const auto a = dayOf(first);
    const auto b = dayOf(second);
    return a.year() == b.year() && a.month() == b.month() &&
           static_cast<unsigned>(b.day()) == static_cast<unsigned>(a.day()) + 1;
}

}  // namespace m3
