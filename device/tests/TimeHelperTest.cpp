/*
 * Checks two sets of time helpers. The first splits a duration into days, hours, minutes and
 * seconds by a format and builds a text from the parts, and needs no clock. The second turns
 * timestamps into local dates and back, and takes a clock because the offset from UTC depends on
 * the instant. Tests that convert set up a virtual clock with the offset they need; the tables
 * pair an input with its expected result.
 */
#include "device/TimeHelper.h"

#include "device/CustomUtilityTimeHelper.h"

#include "core/tests/LogCapture.h"

#include "platform/time/VirtualClock.h"

#include <gtest/gtest.h>

namespace m3 {
namespace time_helper_test {

using CustomUtility::TimeFormat;
using CustomUtility::TimeParts;
using namespace std::chrono;

// Builds a local date from calendar parts with no zone involved. The time parts are simply added
// to the day's midnight, so an hour of 24 would give the next day.
LocalDateTime local(int y, unsigned mo, unsigned d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
    return LocalDateTime(local_days(year(y) / mo / d).time_since_epoch() + hours(h) + minutes(mi) +
                         seconds(s) + milliseconds(ms));
}

TEST(CustomUtilityTimeHelperTest, ConvertTimeToStringFollowsItsFlags) {
    struct Case {
        int64_t time;
        TimeFormat format;
        bool words, zeroSingle, zeroZero;
        std::string interval;
        std::string expected;
    };
    // 273600 seconds is 3 * 86400 + 4 * 3600, hence 3 days 4 hours. With unit words on and
    // zeroZero off, a zero part is left out but the interval before it stays: 86400 gives the day,
    // its word and a trailing space. Without words the same zero is written as "0". A format
    // outside the enumeration gives an empty text.
    const Case cases[] = {
        {3725, TimeFormat::HH_MM_SS, false, true, true, ":", "01:02:05"},
        {59, TimeFormat::MM_SS, false, true, true, ":", "00:59"},
        {0, TimeFormat::SS, false, false, false, "", "0"},
        {273600, TimeFormat::DD_HH, true, false, false, " ", "3天 4时"},
        {90000, TimeFormat::DD_HH, true, false, false, " ", "1天 1时"},
        {86400, TimeFormat::DD_HH, true, false, false, " ", "1天 "},
        {90061, TimeFormat::DD_HH_MM, true, false, true, " ", "1天 1时 1分"},
        {3660, TimeFormat::HH_MM, false, true, true, ":", "01:01"},
        {120, TimeFormat::MM_SS, false, false, false, ":", "2:0"},  // an empty second part is "0"
        {90061, TimeFormat::DD_HH_MM_SS, false, false, false, ":", "1:1:1:1"},
        {7200, TimeFormat::HH, true, false, false, " ", "2时 "},
        {600, TimeFormat::MM, true, false, false, " ", "10分 "},
        {90, static_cast<TimeFormat>(42), false, false, false, ":", ""},
    };
    CustomUtility::TimeHelper helper;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.time) + " as " + std::to_string(static_cast<int>(c.format)));
        EXPECT_EQ(helper.ConvertTimeToString(c.time, c.format, c.words, c.zeroSingle, c.zeroZero, c.interval),
                  c.expected);
    }
    // Replaces the unit words of this one helper; the cases above ran with the words it starts
    // with, so this has to come after them.
    helper.InitLocalization("d", "h", "m", "s");
    EXPECT_EQ(helper.ConvertTimeToString(273600, TimeFormat::DD_HH, true, false, false, " "), "3d 4h");
}

TEST(CustomUtilityTimeHelperTest, CaculateTimeSplitsByFormatAndAnswersZeroForAnUnknownOne) {
    struct Case {
        TimeFormat format;
        int64_t seconds;
        TimeParts expected;
    };
    // The parts are days, hours, minutes, seconds. The largest unit of a format takes all that is
    // left: 3725 as MM_SS is 62 minutes 5 seconds, and 90061 as HH_MM_SS is 25 hours, 1 minute, 1
    // second. Formats with days fill all four parts, even DD, while those without days drop what
    // is below their smallest unit: 7300 as HH is 2 hours, and the other 100 seconds are lost.
    const Case cases[] = {
        {TimeFormat::SS, 3725, {0, 0, 0, 3725}},
        {TimeFormat::MM_SS, 3725, {0, 0, 62, 5}},
        {TimeFormat::HH_MM_SS, 90061, {0, 25, 1, 1}},
        {TimeFormat::DD_HH_MM_SS, 90061, {1, 1, 1, 1}},
        {TimeFormat::DD_HH_MM, 90061, {1, 1, 1, 1}},
        {TimeFormat::DD_HH, 273600, {3, 4, 0, 0}},
        {TimeFormat::DD, 90061, {1, 1, 1, 1}},
        {TimeFormat::HH_MM, 3725, {0, 1, 2, 0}},
        {TimeFormat::HH, 7300, {0, 2, 0, 0}},
        {TimeFormat::MM, 130, {0, 0, 2, 0}},
        {TimeFormat::MM_SS, -61, {0, 0, -1, -1}},  // whole units toward zero
        {static_cast<TimeFormat>(-1), 3725, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.format)) + ": " + std::to_string(c.seconds));
        EXPECT_EQ(CustomUtility::TimeHelper::CaculateTime(c.format, c.seconds), c.expected);
    }
    // This overload also hands back the parts. They hold the full split, minutes and seconds
    // included, though the DD_HH text shows just days and hours.
    TimeParts parts;
    CustomUtility::TimeHelper().ConvertTimeToString(90061, TimeFormat::DD_HH, false, false, false, "", parts);
    EXPECT_EQ(parts, (TimeParts{1, 1, 1, 1}));
}

TEST(CustomUtilityTimeHelperTest, GenerateTimeWordsPadsOnlySingleDigits) {
    // The 7 gets its zero, its word and the interval. The 12 already has two digits, and its word
    // is left out because the words flag is off.
    EXPECT_EQ(CustomUtility::TimeHelper::GenerateTimeWords(7, "m", true, true, ":"), "07m:");
    EXPECT_EQ(CustomUtility::TimeHelper::GenerateTimeWords(12, "m", false, true, ""), "12");
}

TEST(TimeHelperTest, LocalDatesUseTheOffsetInForceAtEachInstant) {
    plat::VirtualClock clock;
    // +1 h in winter, +2 h from 2024-03-31 01:00 UTC.
    const auto summer = sys_days(year(2024) / 3 / 31) + hours(1);
    // The offset is a function of the instant, so one clock can answer for both halves of the
    // year; a single fixed offset would get one of the two noons wrong.
    clock.setLocalOffsetAt([summer](plat::UtcTime at) { return at >= summer ? hours(2) : hours(1); });
    const int64_t winterNoon =
        sys_seconds(sys_days(year(2024) / 1 / 10) + hours(11)).time_since_epoch().count();
    const int64_t summerNoon =
        sys_seconds(sys_days(year(2024) / 6 / 10) + hours(10)).time_since_epoch().count();
    EXPECT_EQ(TimeHelper::ConvertTimestampToDateTime(clock, winterNoon), local(2024, 1, 10, 12));
    EXPECT_EQ(TimeHelper::ConvertTimestampToDateTime(clock, summerNoon), local(2024, 6, 10, 12));
    // The way back starts from a local time, whose offset isn't known yet: noon in June must give
    // 10:00 UTC and noon in January 11:00 UTC.
    EXPECT_EQ(TimeHelper::ConvertDateTimeToTimestamp(clock, local(2024, 6, 10, 12)), summerNoon);
    EXPECT_EQ(TimeHelper::ConvertDateTimeToTimestamp(clock, local(2024, 1, 10, 12)), winterNoon);
    // 23:30 local in summer is 21:30 UTC: still the same local day as summer noon.
    const int64_t lateSummer = summerNoon + 11 * 3600 + 1800;
    EXPECT_TRUE(TimeHelper::CheckIsTheSameDay(clock, summerNoon, lateSummer));
    // Half an hour later it is 00:00 local on the next day, though UTC still reads 22:00 on the
    // same date.
    EXPECT_FALSE(TimeHelper::CheckIsTheSameDay(clock, summerNoon, lateSummer + 1800));
}

TEST(TimeHelperTest, ConversionRoundsToTheNearestSecondHalvesToEven) {
    plat::VirtualClock clock;
    const int64_t base = TimeHelper::ConvertDateTimeToTimestamp(clock, local(2024, 1, 1));
    // This is midnight UTC on 1 January 2024, so a clock with no offset set runs at zero. The
    // number is even, which decides the ties below.
    EXPECT_EQ(base, 1704067200);
    struct Case {
        int ms;
        int64_t plus;
    };
    // Exact halves go to the even second: base + 0.5 falls back to base, while base + 1.5 and base
    // + 2.5 both give base + 2. One millisecond past the half, 501, goes up.
    for (const Case c : {Case{499, 0}, Case{500, 0}, Case{501, 1}, Case{1500, 2}, Case{2500, 2}}) {
        SCOPED_TRACE(c.ms);
        EXPECT_EQ(TimeHelper::ConvertDateTimeToTimestamp(clock, local(2024, 1, 1, 0, 0, 0, c.ms)),
                  base + c.plus);
    }
}

TEST(TimeHelperTest, DayComparisonsAndStringConversion) {
    plat::VirtualClock clock;
    // The step from 31 January to 1 February answers false, while 30 to 31 January answers true
    // though the two moments are just two hours apart.
    EXPECT_FALSE(TimeHelper::IsAddOne(local(2024, 1, 31), local(2024, 2, 1)));
    EXPECT_TRUE(TimeHelper::IsAddOne(local(2024, 1, 30, 23), local(2024, 1, 31, 1)));
    EXPECT_TRUE(TimeHelper::CheckIsTheSameDay(local(2024, 1, 31, 0), local(2024, 1, 31, 23, 59, 59)));
    EXPECT_EQ(TimeHelper::GetIncreaseDateTime(local(2024, 1, 31, 23), 3600), local(2024, 2, 1));
    EXPECT_EQ(TimeHelper::GetDecreaseDateTime(local(2024, 2, 1), 3600), local(2024, 1, 31, 23));

    test::LogCapture log;
    EXPECT_EQ(TimeHelper::ConvertStringToDateTime(clock, "1704067200"), local(2024, 1, 1));
    // Empty, trailing letters, and twenty digits, which is more than 64 bits can hold.
    for (const char* bad : {"", "12ab", "99999999999999999999"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(TimeHelper::ConvertStringToDateTime(clock, bad), TimeHelper::ZeroDate());
    }
    // One error for each refused text, and none for the good one, which was read with the capture
    // already running.
    EXPECT_EQ(log.texts(LogSeverity::Error).size(), 3u);
    // The largest stamp is clamped far in the future rather than overflowing.
    EXPECT_GT(TimeHelper::ConvertStringToDateTime(clock, "9223372036854775807"), local(3000, 1, 1));
    // The same clamping at the other end, into the far past.
    EXPECT_LT(TimeHelper::ConvertStringToDateTime(clock, "-9223372036854775807"), local(-1000, 1, 1));
}

}  // namespace time_helper_test
}  // namespace m3
