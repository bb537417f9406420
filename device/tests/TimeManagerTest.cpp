/*
 * Checks the manager that notices a new day, counts the play time of today and fires a handler
 * once an hour. It works from a virtual clock and a preference store, both held by the fixture,
 * and a test builds its own manager because construction already does part of the work. Time moves
 * in two steps: the test moves the clock, then calls Update with the frame's length.
 */
#include "device/TimeManager.h"

#include "core/tests/LogCapture.h"

#include "platform/base/Log.h"
#include "platform/storage/Prefs.h"
#include "platform/time/VirtualClock.h"

#include <gtest/gtest.h>

namespace m3 {
namespace time_manager_test {

using namespace std::chrono;

plat::UtcTime at(int y, unsigned mo, unsigned d, int h = 0, int mi = 0, int s = 0) {
    return plat::UtcTime(sys_days(year(y) / mo / d) + hours(h) + minutes(mi) + seconds(s));
}
// Cuts to whole seconds, which is why the rounding test adds half a second first.
int64_t unix(plat::UtcTime t) {
    return duration_cast<seconds>(t.time_since_epoch()).count();
}

class TimeManagerTest : public ::testing::Test {
protected:
    test::LogCapture capture;
    // Must stay above prefs, which is built from it: members are constructed in the order they are
    // declared.
    plat::Log log{false};
    plat::Prefs prefs{log};
    plat::VirtualClock clock;
};

TEST_F(TimeManagerTest, NewDayRuleAtStart) {
    struct Case {
        std::string name;
        int64_t lastStart;  // 0: none stored
        plat::UtcTime now;
        hours offset;
        bool newDay;
    };
    // A month later the day number is again 10, so comparing that number alone would miss the new
    // day. At -2 hours, 23:30 and 00:30 UTC become 21:30 and 22:30 on 10 April, the same local
    // day.
    const Case cases[] = {
        {"first run", 0, at(2024, 4, 10, 12), hours(0), true},
        {"a month later", unix(at(2024, 3, 10, 12)), at(2024, 4, 10, 12), hours(0), true},
        {"just past midnight", unix(at(2024, 4, 9, 23, 59, 59)), at(2024, 4, 10, 0, 0, 1), hours(0), true},
        {"same day, a second before midnight", unix(at(2024, 4, 10, 0, 0, 1)), at(2024, 4, 10, 23, 59, 59),
         hours(0), false},
        // 22:30 and 23:30 UTC are both 10 April at +0 but 11 April apart at +1: 23:30 and 00:30.
        {"midnight in the local zone", unix(at(2024, 4, 10, 22, 30)), at(2024, 4, 10, 23, 30), hours(1),
         true},
        {"same local day, other UTC day", unix(at(2024, 4, 10, 23, 30)), at(2024, 4, 11, 0, 30), hours(-2),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The store is shared by the cases, and the manager writes its start time there, so "first
        // run" and the rest need it emptied.
        prefs.deleteAll();
        if (c.lastStart) TimeManager::WriteStored(prefs, TimeManager::kGameStartTimeKey, c.lastStart);
        clock.setUtc(c.now);
        clock.setLocalOffset(c.offset);
        int resets = 0;
        // The day check runs in the constructor, so the stored start, the clock and the offset
        // have to be in place by now.
        TimeManager manager(clock, prefs, [&] { ++resets; });
        EXPECT_EQ(resets, c.newDay ? 1 : 0);
        // The start time is stored anew whether or not a new day was found.
        EXPECT_EQ(TimeManager::ReadStored(prefs, TimeManager::kGameStartTimeKey), unix(c.now));
    }
}

TEST_F(TimeManagerTest, TicksCountTodaysPlayAndStoreTheClock) {
    TimeManager::WriteStored(prefs, TimeManager::kGameTimeStampKey, 1234);
    // An empty reset handler is allowed: no start is stored here, so this counts as a new day with
    // nothing to call.
    TimeManager manager(clock, prefs, {});
    EXPECT_EQ(manager.LastGameTime(), 1234);
    for (int i = 0; i < 59; ++i) {
        clock.advance(1.0 / 60.0);
        manager.Update(1.0f / 60.0f);
    }
    // 59 frames of 1/60 second make about 0.98 seconds, just short of the first tick.
    EXPECT_EQ(TimeManager::ReadStored(prefs, TimeManager::kTodayGameTimeKey), 0);
    clock.advance(2.0);
    manager.Update(2.0f);  // a long frame is one tick
    EXPECT_EQ(TimeManager::ReadStored(prefs, TimeManager::kTodayGameTimeKey), 1);
    EXPECT_EQ(TimeManager::ReadStored(prefs, TimeManager::kGameTimeStampKey), manager.NowTimestamp());
    // The server's stamp does not replace the clock: NowTimestamp still follows the device time.
    manager.SetServerTimestamp(1);
    EXPECT_EQ(manager.NowTimestamp(), unix(clock.utcNow() + milliseconds(500)));  // rounded
}

TEST_F(TimeManagerTest, TodayRemainingCountsToTheNextLocalMidnight) {
    clock.setUtc(at(2024, 3, 30, 23, 59, 30));
    TimeManager manager(clock, prefs, {});
    EXPECT_EQ(manager.GetTodayTimeRemaining(), 30);
    // At +1 h until 01:00 UTC on 31 March, +2 h after: that local day is 23 hours long.
    const auto summer = at(2024, 3, 31, 1);
    clock.setLocalOffsetAt([summer](plat::UtcTime t) { return t >= summer ? hours(2) : hours(1); });
    clock.setUtc(at(2024, 3, 30, 23));  // 00:00 local on 31 March
    // The next local midnight is 22:00 UTC, at the summer offset, so 23 hours remain. Taking
    // today's starting offset for both ends would give 24.
    EXPECT_EQ(manager.GetTodayTimeRemaining(), 23 * 3600);
    EXPECT_TRUE(manager.CheckIsToday(unix(at(2024, 3, 31, 21, 59))));
    EXPECT_FALSE(manager.CheckIsToday(unix(at(2024, 3, 31, 22))));
}

TEST_F(TimeManagerTest, IntegralPointFiresOncePerLocalHourAtSecondThree) {
    struct Case {
        std::string name;
        plat::UtcTime start;
        seconds offset;
        double frame;   // seconds per frame
        double runFor;  // seconds
        int calls;
    };
    // At 2.5 seconds a frame the clock reads 13:00:01.5 and then 13:00:04, never second three
    // itself, and the call still comes. At +30 minutes, 12:29:58 UTC is 12:59:58 local and the
    // hour is crossed; 12:59:58 UTC is 13:29:58 local and it isn't.
    const Case cases[] = {
        {"crosses 13:00:03", at(2024, 4, 10, 12, 59, 58), hours(0), 1.0, 10.0, 1},
        {"starts at 13:00:03: not for this hour", at(2024, 4, 10, 13, 0, 3), hours(0), 1.0, 10.0, 0},
        {"one second before it", at(2024, 4, 10, 13, 0, 2), hours(0), 1.0, 3.0, 1},
        {"long frames skip the second itself", at(2024, 4, 10, 12, 59, 59), hours(0), 2.5, 10.0, 1},
        {"three hours", at(2024, 4, 10, 12, 30), hours(0), 1.0, 3 * 3600.0, 3},
        {"local hour at a half-hour zone", at(2024, 4, 10, 12, 29, 58), minutes(30), 1.0, 10.0, 1},
        {"UTC hour at a half-hour zone", at(2024, 4, 10, 12, 59, 58), minutes(30), 1.0, 10.0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clock.setUtc(c.start);
        clock.setLocalOffset(c.offset);
        // Built after the clock is set, since the moment of construction is where it starts
        // watching: a start right on 13:00:03 counts as already passed.
        TimeManager manager(clock, prefs, {});
        int calls = 0;
        manager.SetIntegralPointHandler([&] { ++calls; });
        for (double run = 0; run < c.runFor; run += c.frame) {
            // The clock moves before Update, so that Update sees the time at the end of the frame.
            clock.advance(c.frame);
            manager.Update(static_cast<float>(c.frame));
        }
        EXPECT_EQ(calls, c.calls);
    }
}

TEST_F(TimeManagerTest, IntegralPointFiresOnceWhenTheClockJumpsHoursAndNotWhenItGoesBack) {
    clock.setUtc(at(2024, 4, 10, 12, 30));
    TimeManager manager(clock, prefs, {});
    int calls = 0;
    manager.SetIntegralPointHandler([&] { ++calls; });
    // Five marks lie between 12:30 and 17:30, yet a single Update makes a single call.
    clock.setUtc(at(2024, 4, 10, 17, 30));
    manager.Update(1.0f);
    EXPECT_EQ(calls, 1);
    // Going back makes no call, but the watch goes on from the earlier time.
    clock.setUtc(at(2024, 4, 10, 11, 0, 2));
    manager.Update(1.0f);
    clock.setUtc(at(2024, 4, 10, 11, 0, 4));
    manager.Update(1.0f);
    EXPECT_EQ(calls, 2);  // 11:00:03 passed again after the clock went back
}

}  // namespace time_manager_test
}  // namespace m3
