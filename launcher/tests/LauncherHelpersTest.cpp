/*
 * Checks small launcher helpers against tables of inputs and expected results: calendar
 * comparisons, size texts, version folder names, the byte cipher and the update folder's path.
 * Most cases are plain static calls. The cipher keeps its key between calls, so a key is set
 * before any bytes are changed. The folder test first loads a process-wide config and clears it at
 * the end, so no later test in the same program sees its package or version.
 */
#include "launcher/LauncherHelpers.h"

#include "core/tests/AppTestKit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace m3::launcher {
namespace launcher_helpers_test {

using namespace std::chrono;

// Builds the time from local midnight plus the hours, with noon as the default. An hour of 24 or
// more would carry into the next day, so hours stay within 0 to 23.
LocalDateTime date(int y, unsigned m, unsigned d, int hour = 12) {
    return LocalDateTime(local_days(year_month_day(year(y), month(m), day(d))).time_since_epoch() +
                         hours(hour));
}

TEST(LauncherTimeHelperTest, DaysCompareAsWholeCalendarDates) {
    struct Case {
        const char* name;
        LocalDateTime a, b;
        bool same, next;
    } cases[] = {
        {"same day, other hour", date(2026, 5, 3, 1), date(2026, 5, 3, 23), true, false},
        {"a month apart, same day of month", date(2026, 5, 3), date(2026, 6, 3), false, false},
        {"a year apart", date(2025, 5, 3), date(2026, 5, 3), false, false},
        {"the next day", date(2026, 5, 3), date(2026, 5, 4), false, true},
        {"last of a month to first of the next", date(2026, 1, 31), date(2026, 2, 1), false, true},
        {"last of a year to first of the next", date(2025, 12, 31), date(2026, 1, 1), false, true},
        {"28 February to 1 March in a leap year", date(2028, 2, 28), date(2028, 3, 1), false, false},
        {"the day before", date(2026, 5, 4), date(2026, 5, 3), false, false},
        {"the same day of month, next month", date(2026, 5, 3), date(2026, 6, 4), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both checks run on each pair, so a pair that is neither the same day nor the next has to
        // fail both.
        EXPECT_EQ(TimeHelper::CheckIsTheSameDay(c.a, c.b), c.same);
        // The order of arguments counts: the second must be the day after the first. 3 May then 4
        // May gives true, 4 May then 3 May gives false.
        EXPECT_EQ(TimeHelper::IsAddOne(c.a, c.b), c.next);
    }
}

TEST(LauncherUtilTest, SizeTextsAndVersionFolderNames) {
    const struct {
        std::uint64_t bytes;
        const char* text;
    } sizes[] = {{0, "0.0K"}, {1536, "1.5K"}, {1048576, "1024.0K"}, {1048577, "1.0M"}, {3 * 1048576, "3.0M"}};
    // The change from K to M comes only above 1048576 bytes: exactly that many still reads
    // 1024.0K, and one byte more reads 1.0M.
    for (const auto& c : sizes) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(Util::ToDownLoadSize(c.bytes), c.text);
    }
    // A last argument of 0 leaves the suffix out altogether, while 7 adds _7.
    EXPECT_EQ(CommonHelper::CombineVersionFoldName("pkg", "android", "1.2.0", 0), "pkg_android_1.2.0");
    EXPECT_EQ(CommonHelper::CombineVersionFoldName("pkg", "android", "1.2.0", 7), "pkg_android_1.2.0_7");
}

TEST(LauncherUtilTest, EncryTwiceRestoresAndLeavesTheBytesBeforeItsStart) {
    const std::string key = "0123456789abcdefghijABCDEFGHIJ!#";
    ASSERT_TRUE(Util::SetEncryKey(key).ok());
    std::vector<std::uint8_t> original(100);
    // The cast wraps at 256, so index 9 holds 279 - 256 = 23.
    for (std::size_t i = 0; i < original.size(); ++i) original[i] = static_cast<std::uint8_t>(i * 31);
    // Start 99 changes only the last of the 100 bytes, and start 100 changes none but must still
    // succeed.
    for (const std::size_t start : {std::size_t{0}, std::size_t{5}, std::size_t{99}, std::size_t{100}}) {
        SCOPED_TRACE(start);
        std::vector<std::uint8_t> bytes = original;
        ASSERT_TRUE(Util::Encry(bytes, start).ok());
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if (i < start) {
                EXPECT_EQ(bytes[i], original[i]);
            } else {
                // The key is indexed by the position in the whole buffer, not by the distance from
                // the start. With start 5 the first changed byte uses key[5], and so does byte 37.
                EXPECT_EQ(bytes[i], original[i] ^ static_cast<std::uint8_t>(key[i % 32]));
            }
        }
        ASSERT_TRUE(Util::Encry(bytes, start).ok());
        EXPECT_EQ(bytes, original);
    }
    // The right length is not enough: the third text has 32 characters but ends in a line break,
    // and the fourth has 33.
    for (const char* bad :
         {"", "short", "0123456789abcdefghijABCDEFGHIJ!\n", "0123456789abcdefghijABCDEFGHIJ!#x"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(Util::SetEncryKey(bad).ok());
    }
}

TEST(LauncherCommonHelperTest, UpdateFolderNamesTheConfiguredPackageAndVersion) {
    m3::test::AppTestKit kit;
    ASSERT_TRUE(GameConfig::LoadCurrent(R"({"VersionName":"2.3.4","PackageName":"com.x.y"})", "test").ok());
    EXPECT_EQ(CommonHelper::GetHotfixABPath(EHotfixABType::hotfixAB_debug),
              "android_com.x.y_2.3.4/hotfixAB_debug");
    EXPECT_EQ(CommonHelper::GetAppVersion(), "2.3.4");
    GameConfig::ResetCurrent();
}

}  // namespace launcher_helpers_test
}  // namespace m3::launcher
