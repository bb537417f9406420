/*
 * Checks the local-day comparison on fixed timestamps, then the clock functions against a running
 * headless game. Timestamps are whole seconds since 1970 in UTC, built by at(), and the offset is
 * added to reach the local date. CheckIsTheSameDay takes no offset argument, so the second test
 * sets one on the runner's clock.
 */
#include "core/storage/StoreClock.h"

#include "core/app/AppPlatform.h"

#include "platform/HeadlessRunner.h"

#include <gtest/gtest.h>

#include <limits>

namespace m3 {
namespace store_clock_test {

using namespace std::chrono;

// sys_days counts from 1970-01-01 in UTC, so the result does not depend on the machine's time
// zone: at(1970, 1, 1, 0, 0, 1) is 1.
int64_t at(int y, unsigned m, unsigned d, int h, int min, int s) {
    return duration_cast<seconds>(
               (sys_days(year(y) / month(m) / day(d)) + hours(h) + minutes(min) + seconds(s))
                   .time_since_epoch())
        .count();
}

TEST(StoreClockTest, SameDayComparesTheWholeLocalDate) {
    const struct {
        const char* what;
        int64_t first;
        int64_t second;
        seconds offset;
        bool same;
    } cases[] = {
        {"a second apart over midnight", at(2026, 3, 10, 23, 59, 59), at(2026, 3, 11, 0, 0, 1), hours(0),
         false},
        {"the same evening", at(2026, 3, 10, 0, 0, 1), at(2026, 3, 10, 23, 59, 59), hours(0), true},
        {"same day of another month", at(2026, 3, 10, 12, 0, 0), at(2026, 4, 10, 12, 0, 0), hours(0), false},
        {"same date of another year", at(2025, 3, 10, 12, 0, 0), at(2026, 3, 10, 12, 0, 0), hours(0), false},
        {"one UTC day, two local days", at(2026, 3, 10, 15, 0, 0), at(2026, 3, 10, 17, 0, 0), hours(8),
         false},
        {"two UTC days, one local day", at(2026, 3, 10, 23, 0, 0), at(2026, 3, 11, 1, 0, 0), hours(-5), true},
        {"before 1970", -1, 0, hours(0), false},
        {"first run against now", 0, at(2026, 1, 1, 0, 0, 0), hours(0), false},
        {"hostile extremes", std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(),
         hours(14), false},
    };
    // With +8 h, 15:00 and 17:00 UTC on the 10th become 23:00 that day and 01:00 on the 11th; with
    // -5 h, 23:00 and 01:00 UTC become 18:00 and 20:00 of one day.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(IsSameLocalDay(c.first, c.second, c.offset), c.same);
    }
}

TEST(StoreClockTest, NowAndTheOffsetComeFromTheRunningGamesClock) {
    EXPECT_EQ(StoreNowTimestamp(), 0);  // no game
    plat::HeadlessRunner runner;
    AppPlatform::Scope playing(runner.platform());
    runner.clock().setUtc(plat::UtcTime(seconds(at(2026, 3, 10, 15, 30, 0))));
    runner.clock().setLocalOffset(hours(9));
    EXPECT_EQ(StoreNowTimestamp(), at(2026, 3, 10, 15, 30, 0));
    EXPECT_FALSE(
        CheckIsTheSameDay(at(2026, 3, 10, 14, 0, 0), at(2026, 3, 10, 15, 30, 0)));  // 23:00 and 00:30
    // At +9 h these are 00:00 and 00:30 of the 11th.
    EXPECT_TRUE(CheckIsTheSameDay(at(2026, 3, 10, 15, 0, 0), at(2026, 3, 10, 15, 30, 0)));
}

}  // namespace store_clock_test
}  // namespace m3
