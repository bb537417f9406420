/*
 * Checks CalWeekDayEndTimeSeconds with a table of moments, zones, weekdays and clock texts,
 * expecting the signed seconds to the target in the current local week.
 */
#include "net/api/LocalNotificationScheduler.h"

#include <gtest/gtest.h>

namespace m3 {
namespace local_notification_scheduler_test {

// 2024-01-03 was a Wednesday; 00:00 UTC.
constexpr std::int64_t kWednesday = 1704240000;
constexpr std::int64_t kHour = 3600;

TEST(LocalNotificationSchedulerTest, TheDelayRunsToTheWeekdayAndClockOfTheSameWeek) {
    struct Case {
        const char* name;
        // Both now and zone are in seconds: now counts from 1970 in UTC, and zone is what is added
        // to reach local time.
        std::int64_t now;
        std::int64_t zone;
        // In the table 3 stands for Wednesday and 6 for Saturday.
        std::int32_t weekDay;
        const char* clock;
        std::int64_t delay;
    };
    // A target already past gives a negative delay instead of moving on a week. In the eastern
    // zone, local time is Thursday 04:00 and Wednesday 13:00 lies 15 hours back, hence -15 hours.
    const Case cases[] = {
        {"Wednesday 13:00 from Wednesday 08:00", kWednesday + 8 * kHour, 0, 3, "13:00:00", 5 * kHour},
        {"Wednesday 14:00 from Wednesday 08:00", kWednesday + 8 * kHour, 0, 3, "14:00:00", 6 * kHour},
        {"Saturday 14:00 from Wednesday 08:00", kWednesday + 8 * kHour, 0, 6, "14:00:00",
         3 * 24 * kHour + 6 * kHour},
        {"Saturday 15:00 from Wednesday 08:00", kWednesday + 8 * kHour, 0, 6, "15:00:00",
         3 * 24 * kHour + 7 * kHour},
        {"Wednesday 13:00, once past", kWednesday + 13 * kHour + 1, 0, 3, "13:00:00", -1},
        // Eight hours east: 20:00 UTC on Wednesday is already Thursday 04:00 there.
        {"a zone east moves the week", kWednesday + 20 * kHour, 8 * kHour, 3, "13:00:00", -15 * kHour},
        // Sunday starts a new week: its Wednesday is ahead.
        {"from Sunday", kWednesday + 4 * 24 * kHour, 0, 3, "13:00:00", 3 * 24 * kHour + 13 * kHour},
        {"Saturday 14:00 from Saturday 15:00", kWednesday + 3 * 24 * kHour + 15 * kHour, 0, 6, "14:00:00",
         -kHour},
        {"a clock that does not read is midnight", kWednesday + kHour, 0, 3, "1300", -kHour},
        {"seconds count", kWednesday, 0, 3, "00:00:30", 30},
        // 31 December 1969, a Wednesday: one second before its end.
        {"before 1970", -1, 0, 3, "00:00:00", -86400 + 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CalWeekDayEndTimeSeconds(c.now, c.zone, c.weekDay, c.clock), c.delay);
    }
}

}  // namespace local_notification_scheduler_test
}  // namespace m3
