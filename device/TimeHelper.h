#pragma once

// TimeHelper: conversions between Unix seconds and local dates, and calendar-day comparisons.
// A local date uses the zone offset in force at that instant, so a day across a daylight-saving
// change still starts at local midnight.

#include "platform/time/ClockSource.h"

#include <chrono>
#include <cstdint>
#include <string_view>

namespace m3 {

using LocalDateTime = std::chrono::local_time<std::chrono::milliseconds>;

class TimeHelper {
public:
    // Unix seconds of a local date, rounded to the nearest second, halves to even.
    static int64_t ConvertDateTimeToTimestamp(const plat::ClockSource& clock, LocalDateTime date);
    static LocalDateTime ConvertTimestampToDateTime(const plat::ClockSource& clock, int64_t timestamp);
    // Decimal Unix seconds; an empty or unreadable text logs an error and gives the zero date.
    static LocalDateTime ConvertStringToDateTime(const plat::ClockSource& clock, std::string_view timeStamp);
    static LocalDateTime ZeroDate();  // year 1, 1 January, 00:00

    static std::chrono::seconds GetTimeSpan(int64_t seconds) { return std::chrono::seconds(seconds); }
    static LocalDateTime GetIncreaseDateTime(LocalDateTime date, int64_t seconds) {
        return date + std::chrono::seconds(seconds);
    }
    static LocalDateTime GetDecreaseDateTime(LocalDateTime date, int64_t seconds) {
        return date - std::chrono::seconds(seconds);
    }

    static bool CheckIsTheSameDay(const plat::ClockSource& clock, int64_t first, int64_t second);
    static bool CheckIsTheSameDay(LocalDateTime first, LocalDateTime second);
    // Same year and month, and the second's day is the first's plus one.
    static bool IsAddOne(LocalDateTime first, LocalDateTime second);
};

}  // namespace m3
