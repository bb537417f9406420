#include "shell/ChapterHelper.h"

#include "data/tests/PlayerTestKit.h"

#include <gtest/gtest.h>

namespace m3 {
namespace chapter_helper_test {

class ChapterHelperTest : public test::PlayerTest {
protected:
    ChapterHelperTest() {
        ChapterHelper::Reset();
        putTable("ConfigGlobal_TableData",
                 R"({"TableName":"ConfigGlobal_TableData","Datas":[{"Id":"MaxLevelId","Value":"30"}]})");
        // Rows out of id order: the lookup takes the lowest id, not the first row.
        putTable("ConfigChapter_TableData", R"({"TableName":"ConfigChapter_TableData","Datas":[
            {"Id":2,"ChapterDetailId":"d2","StartLevel":21,"EndLevel":40},
            {"Id":1,"ChapterDetailId":"d1","StartLevel":1,"EndLevel":20},
            {"Id":3,"ChapterDetailId":"d3","StartLevel":18,"EndLevel":22}]})");
        putTable("ConfigChapterDetail_TableData", R"({"TableName":"ConfigChapterDetail_TableData","Datas":[
            {"Id":"d1","CityBgName":"city_bg_1","BattleBgName":"battle_bg_1"},
            {"Id":"d2","CityBgName":"city_bg_2","BattleBgName":"battle_bg_2"}]})");
        reloadTables();
    }
    // The game's start has read the kit's tables already: read them again from the folder.
    void reloadTables() {
        ConfigUtil::Reset();
        ConfigUtil::SetSource(std::make_shared<TableFolderSource>(tables.path()));
    }
    ~ChapterHelperTest() override { ChapterHelper::Reset(); }
    std::size_t errors() const { return log->texts(LogSeverity::Error).size(); }
};

TEST_F(ChapterHelperTest, LevelsMapToTheLowestChapterIdHoldingThemUpToMaxLevelId) {
    struct Case {
        std::int32_t level;
        std::int32_t chapter;
        bool error;
    };
    const Case cases[] = {
        {25, 2, false}, {1, 1, false},  {19, 1, false}, {21, 2, false},  // 19 and 21 are also in chapter 3
        {30, 2, false}, {31, -1, true}, {-3, 0, true},  {0, -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        log->clear();
        EXPECT_EQ(ChapterHelper::GetChapterId(c.level), c.chapter);
        EXPECT_EQ(errors(), c.error ? 1u : 0u);
    }
    EXPECT_EQ(ChapterHelper::MaxLevelId(), 30);
    EXPECT_EQ(ChapterHelper::MaxChapterId(), 2);
}

TEST_F(ChapterHelperTest, AnUnknownChapterGivesNoneWithAnErrorLine) {
    const ConfigChapter* row = ChapterHelper::GetChapterCongfigWithLevelId(25);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->Id, 2);
    ASSERT_NE(row->ChapterDetail(), nullptr);
    EXPECT_EQ(row->ChapterDetail()->BattleBgName, "battle_bg_2");
    log->clear();

    EXPECT_EQ(ChapterHelper::GetChapterCongfig(9), nullptr);
    EXPECT_TRUE(log->contains("there is no chapter 9"));
    log->clear();
    // Level 31 has no chapter (-1): no row, two error lines (the level, then the row), no crash.
    EXPECT_EQ(ChapterHelper::GetChapterCongfigWithLevelId(31), nullptr);
    EXPECT_EQ(errors(), 2u);
}

TEST_F(ChapterHelperTest, TheHighestUnlockedChapterStopsAtMaxLevelId) {
    passUpTo(24);  // level 25 is unlocked
    EXPECT_EQ(ChapterHelper::GetMaxUnlockChapterId(), 2);
    passUpTo(35);  // beyond MaxLevelId: capped at 30
    EXPECT_EQ(ChapterHelper::GetMaxUnlockChapterId(), 2);
}

TEST_F(ChapterHelperTest, AnUnreadableMaxLevelIdIsAnErrorAndIsReadAgainLater) {
    putTable("ConfigGlobal_TableData",
             R"({"TableName":"ConfigGlobal_TableData","Datas":[{"Id":"MaxLevelId","Value":"3O"}]})");
    reloadTables();
    log->clear();
    EXPECT_EQ(ChapterHelper::MaxLevelId(), 0);
    EXPECT_TRUE(log->contains("MaxLevelId is missing or not a whole number"));
    EXPECT_EQ(ChapterHelper::GetChapterId(5), -1);  // nothing is a level yet
}

}  // namespace chapter_helper_test
}  // namespace m3
