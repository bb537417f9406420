/*
 * Covers the stored fish paths from record to JSON text, to disk and back, and on to the lookup
 * table. A path is identified by the offset from its start cell to its target, up to 8 columns and
 * 10 rows either way, and the key, the range check, the list of missing cells and the table all
 * rest on that. Parse and Load hand back a result that must be checked with ok() before its value
 * is read. The disk tests work in a temporary directory of their own and remove it at the end.
 */
#include "battle/effects/FishBezierData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace m3 {
namespace fish_bezier_data_test {

// Creates the directory but not the named entry in it. The test's name keeps tests apart, and it
// comes from current_test_info(), which is null outside a running test, so call this from a test
// body.
std::filesystem::path scratch(const std::string& name) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("m3_fishpath_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
    return dir / name;
}

// The keys fit (dx + 10) * 1000 + (dy + 10): for (3, -2) that is 13 * 1000 + 8, and for the lowest
// corner (-8, -10) it is 2 * 1000 + 0. The added tens keep both parts from going negative.
TEST(FishBezierDataTest, KeysFollowTheOffsets) {
    EXPECT_EQ(FishBezierFile::Key(3, -2), 13008);  // from (2, 3) to (5, 1)
    EXPECT_EQ(FishBezierFile::Key(FishBezierData{2, 3, 5, 1}), 13008);
    EXPECT_EQ(FishBezierFile::Key(-8, -10), 2000);
}

TEST(FishBezierDataTest, WritesTheKeysInOrderCompactlyAndReadsThemBack) {
    // The fractions are exact in binary, so the records can be compared for equality after the
    // round trip. The second offset, (-8, 10), lies on the edge of the range.
    const std::vector<FishBezierData> records = {{0, 0, 3, -2, 1.5f, -0.25f, 2.0f, 3.0f},
                                                 {0, 0, -8, 10, -4.0f, 1.0f, 0.5f, 6.0f}};
    const std::string text = FishBezierFile::Write(records);
    // Searching backwards from position 0 can match just at the start, so this is a prefix test.
    EXPECT_EQ(text.rfind("[{\"StartX\":0,\"StartY\":0,\"ToX\":3,\"ToY\":-2,\"Point1X\":1.5,", 0), 0u) << text;
    EXPECT_EQ(text.find(' '), std::string::npos);
    const auto back = FishBezierFile::Parse(text, "t");
    ASSERT_TRUE(back.ok()) << back.error();
    EXPECT_EQ(back.value(), records);
}

TEST(FishBezierDataTest, ASaveReplacesTheFileAndLeavesNoTemporary) {
    const auto path = scratch("FishBezierConfig.json");
    // The same seed gives the same directory name again, so a file left by an interrupted run
    // would spoil the missing-file check.
    std::filesystem::remove(path);
    const auto none = FishBezierFile::Load(path.string());
    ASSERT_TRUE(none.ok());
    EXPECT_TRUE(none.value().empty());  // a missing file is an empty list
    const std::vector<FishBezierData> one = {{0, 0, 3, -2, 1, 2, 3, 4}};
    ASSERT_TRUE(FishBezierFile::Save(path.string(), one).ok());
    ASSERT_TRUE(FishBezierFile::Save(path.string(), one).ok());  // over an existing file
    const auto loaded = FishBezierFile::Load(path.string());
    ASSERT_TRUE(loaded.ok()) << loaded.error();
    EXPECT_EQ(loaded.value(), one);
    int entries = 0;
    // Counts whatever is in the directory, so a temporary left beside the saved file would make it
    // two.
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(path.parent_path())) ++entries;
    EXPECT_EQ(entries, 1);
    std::filesystem::remove_all(path.parent_path());
}

TEST(FishBezierDataTest, DamagedFilesAreClearErrors) {
    struct Case {
        const char* name;
        std::string text;
        const char* says;
    };
    // Each text breaks one rule, and the last field is a piece of the message that must name it.
    // 1e300 is valid JSON and fits a double but not a float. The oversized text is all spaces,
    // which would pass as an empty list if its size were not checked first.
    const Case cases[] = {
        {"not json", "[{", "not JSON"},
        {"object", "{}", "JSON array"},
        {"record not an object", "[1]", "not an object"},
        {"missing key",
         R"([{"StartX":0,"StartY":0,"ToX":1,"Point1X":0,"Point1Y":0,"Point2X":0,"Point2Y":0}])", "ToY"},
        {"float where an integer goes",
         R"([{"StartX":0,"StartY":0,"ToX":1.5,"ToY":2,"Point1X":0,"Point1Y":0,"Point2X":0,"Point2Y":0}])",
         "ToX"},
        {"text point",
         R"([{"StartX":0,"StartY":0,"ToX":1,"ToY":2,"Point1X":"a","Point1Y":0,"Point2X":0,"Point2Y":0}])",
         "Point1X"},
        {"offset too far",
         R"([{"StartX":0,"StartY":0,"ToX":9,"ToY":2,"Point1X":0,"Point1Y":0,"Point2X":0,"Point2Y":0}])",
         "offset"},
        {"huge point",
         R"([{"StartX":0,"StartY":0,"ToX":1,"ToY":2,"Point1X":1e300,"Point1Y":0,"Point2X":0,"Point2Y":0}])",
         "out of range"},
        {"too large", std::string(FishBezierFile::kMaxBytes + 1, ' '), "limit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto parsed = FishBezierFile::Parse(c.text, "cfg.json");
        ASSERT_FALSE(parsed.ok());
        EXPECT_NE(parsed.error().find(c.says), std::string::npos) << parsed.error();
        // The name given to Parse has to appear in the message, so that a reader knows which file
        // is damaged.
        EXPECT_NE(parsed.error().find("cfg.json"), std::string::npos);
    }
    EXPECT_TRUE(FishBezierFile::Parse("  \n", "blank").ok());  // an empty file is an empty list
}

TEST(FishBezierDataTest, ADirectoryIsNotAPathFile) {
    const auto dir = scratch("adir");
    // scratch made just the parent; this puts a directory where the file would be. Unlike a
    // missing file, it must not load as an empty list.
    std::filesystem::create_directories(dir);
    EXPECT_FALSE(FishBezierFile::Load(dir.string()).ok());
    EXPECT_FALSE(FishBezierFile::Save(dir.string(), {}).ok());
    std::filesystem::remove_all(dir.parent_path());
}

TEST(FishBezierDataTest, EveryCellButTheStartAndItsNeighboursIsMissingFromAnEmptyFile) {
    const auto missing = FishBezierFile::MissingCells({});
    ASSERT_EQ(missing.size(), 352u);  // 17 x 21 - 5
    EXPECT_EQ(missing.front(), std::make_pair(-8, -10));
    EXPECT_EQ(missing.back(), std::make_pair(8, 10));
    // The start has sum 0 and its four side neighbours sum 1. Diagonal neighbours have sum 2 and
    // do need a path.
    for (const auto& cell : missing) EXPECT_GT(std::abs(cell.first) + std::abs(cell.second), 1);
    // Column order, rows ascending within a column.
    EXPECT_EQ(missing[1], std::make_pair(-8, -9));
    // Both records start at (0, 0), so their targets are their offsets. Each takes one cell off
    // the list, and losing (-8, -10) moves the front on to (-8, -9).
    const auto fewer = FishBezierFile::MissingCells({{0, 0, -8, -10, 0, 0, 0, 0}, {0, 0, 0, 2, 0, 0, 0, 0}});
    EXPECT_EQ(fewer.size(), 350u);
    EXPECT_EQ(fewer.front(), std::make_pair(-8, -9));
}

TEST(FishBezierDataTest, TheTableKeysEveryRecordAndALaterOneReplaces) {
    // The first two share the offset (3, -2), so three records give two entries and the second
    // one's points stay. The third runs from (1, 1) to (2, 2) and is filed under (1, 1).
    const auto table = FishBezierFile::Table(
        {{0, 0, 3, -2, 1, 1, 1, 1}, {0, 0, 3, -2, 2, 2, 2, 2}, {1, 1, 2, 2, 0, 0, 0, 0}});
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table.at(13008).Point1X, 2.0f);
    EXPECT_TRUE(table.contains(FishBezierFile::Key(1, 1)));
}

}  // namespace fish_bezier_data_test
}  // namespace m3
