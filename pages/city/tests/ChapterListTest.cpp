/*
 * Checks how the chapter list is built, searched and scored, on a small table of four chapters.
 * ChapterListRows turns the table and a last level into ordered rows, ChapterListRowOf finds a
 * chapter's place in those rows, and ChapterListStars counts stars through a lookup the caller
 * supplies. The last level is 60 throughout, which cuts into chapter 4 and shuts out chapter 5.
 */
#include "pages/city/ChapterList.h"

#include <gtest/gtest.h>

#include <map>

namespace m3 {
namespace chapter_list_test {

ConfigChapter row(std::int32_t id, std::int32_t start, std::int32_t end) {
    ConfigChapter c;
    c.Id = id;
    c.StartLevel = start;
    c.EndLevel = end;
    return c;
}

// Ids with a gap (no chapter 3), in file order not by id, and one starting at the last level.
ConfigDictionary<ConfigChapter> chapters() {
    ConfigDictionary<ConfigChapter> table;
    for (const ConfigChapter& c : {row(2, 21, 40), row(1, 1, 20), row(4, 41, 70), row(5, 60, 80)})
        table.Add(c);
    return table;
}

TEST(ChapterListTest, TheListIsNewestFirstAndLeavesOutChaptersFromTheLastLevelOn) {
    const auto table = chapters();
    // Chapter 5 starts at 60 itself and is left out; chapter 4 starts at 41 and stays, although it
    // ends at 70.
    const auto rows = ChapterListRows(table, 60);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0]->Id, 4);
    EXPECT_EQ(rows[1]->Id, 2);
    EXPECT_EQ(rows[2]->Id, 1);
}

TEST(ChapterListTest, AChapterIsFoundByItsIdWhateverTheGapsInTheIds) {
    const auto table = chapters();
    const auto rows = ChapterListRows(table, 60);
    EXPECT_EQ(ChapterListRowOf(rows, 4), 0u);
    EXPECT_EQ(ChapterListRowOf(rows, 2), 1u);
    EXPECT_EQ(ChapterListRowOf(rows, 1), 2u);
    EXPECT_EQ(ChapterListRowOf(rows, 3), std::nullopt);
    EXPECT_EQ(ChapterListRowOf(rows, 5), std::nullopt);  // not listed
}

TEST(ChapterListTest, StarsCountPassedLevelsUpToTheLastLevelAndLockedChaptersShowNone) {
    std::map<std::int32_t, std::int32_t> stars{{41, 3}, {42, 2}, {43, 1}, {44, 3}, {60, 3}};
    const auto starsOf = [&](std::int32_t level) {
        const auto it = stars.find(level);
        return it == stars.end() ? 0 : it->second;
    };
    struct Case {
        const char* what;
        ConfigChapter c;
        std::int32_t maxPass;
        bool unlocked;
        std::int64_t earned;
        std::int64_t total;
    };
    // Chapter 4 counts levels 41 to 60, 20 levels of three stars, hence 60. Passed up to 43 it
    // earns 3 + 2 + 1 = 6; passed up to 60 it adds 3 for level 44 and 3 for level 60, giving 12.
    const Case cases[] = {
        {"passed up to 43 of a chapter cut at 60", row(4, 41, 70), 43, true, 6, 60},
        {"every level passed", row(4, 41, 70), 60, true, 12, 60},
        {"locked", row(4, 41, 70), 60, false, 0, 60},
        {"a chapter not reached", row(1, 1, 20), 0, true, 0, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ChapterStars s = ChapterListStars(c.c, 60, c.maxPass, c.unlocked, starsOf);
        EXPECT_EQ(s.Earned, c.earned);
        EXPECT_EQ(s.Total, c.total);
    }
    // A record claiming more than three stars counts three.
    stars[41] = 99;
    EXPECT_EQ(ChapterListStars(row(4, 41, 70), 60, 41, true, starsOf).Earned, 3);
}

}  // namespace chapter_list_test
}  // namespace m3
