/*
 * Works out the seconds from a server time to a weekday's clock time by shifting into the zone,
 * stepping back to that week's Sunday midnight and adding the weekday and the clock.
 */
#include "net/api/LocalNotificationScheduler.h"

#include <charconv>

namespace m3 {

namespace {

constexpr std::int64_t kDay = 86400;

// Rounds down where C++ division truncates, so a moment before 1970 falls in the right day: -1
// over 86400 gives -1, not 0.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// "HH:MM:SS" as seconds into the day; 0 for text that does not read.
std::int64_t clockSeconds(const std::string& clock) {
    std::int32_t parts[3] = {0, 0, 0};
    const char* at = clock.data();
    const char* end = clock.data() + clock.size();
    for (int i = 0; i < 3; ++i) {
        const auto [next, error] = std::from_chars(at, end, parts[i]);
        if (error != std::errc() || (i < 2 && (next == end || *next != ':')) || (i == 2 && next != end))
            return 0;
        at = next + 1;
    }
    if (parts[0] < 0 || parts[0] > 23 || parts[1] < 0 || parts[1] > 59 || parts[2] < 0 || parts[2] > 59)
        return 0;
    return std::int64_t{parts[0]} * 3600 + std::int64_t{parts[1]} * 60 + parts[2];
}

}  // namespace

std::int64_t CalWeekDayEndTimeSeconds(std::int64_t serverNow, std::int64_t zoneOffsetSeconds,
                                      std::int32_t weekDay, const std::string& clock) {
    const std::int64_t local = serverNow + zoneOffsetSeconds;
    const std::int64_t day = floorDiv(local, kDay);
    // 1 January 1970 was a Thursday (4); weeks run from Sunday (0).
    const std::int64_t dayOfWeek = ((day + 4) % 7 + 7) % 7;
    const std::int64_t sunday = (day - dayOfWeek) * kDay;
    // At serverNow 0 with no offset, day 0 is weekday 4 and Sunday is -345600, so weekDay 5 at
    // "00:00:00" gives 86400.
    return sunday + std::int64_t{weekDay} * kDay + clockSeconds(clock) - local;
}

}  // namespace m3
