/*
 * Checks how CommonHelper decides which chapters are downloadable packs, whether a pack is
 * present, which packs to fetch ahead, and where a chapter's local background lies. A started game
 * supplies the resource load mode, and a fake supplies the table rows, the player's progress and
 * the set of packs present. The fake also records each download request, so a test can compare the
 * exact list in order. The start chapter is kept once it has been read, so a test that needs a
 * fresh reading clears the helper's caches first.
 */
#include "core/tests/AppTestKit.h"
#include "core/tests/LogCapture.h"
#include "core/util/CommonHelper.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace m3 {
namespace common_helper_dlc_test {

// Ten levels per chapter, twenty chapters; packs present as the test says.
class FakeDlc : public DlcChapterFacts {
public:
    // By default packs start at chapter 10 and the look-ahead is 2 chapters. Tests overwrite these
    // texts to feed other or unreadable values.
    std::map<std::string, std::string, std::less<>> rows{{"ChapterDlcStart", "10"}, {"ChapterDlcReady", "2"}};
    std::int32_t maxUnlockLevel = 85;  // chapter 9
    std::set<std::string, std::less<>> available;
    // Download requests in the order they arrive. A repeated request would show up as a second
    // entry.
    std::vector<std::string> asked;

    std::optional<std::string> GlobalValue(std::string_view row) const override {
        const auto it = rows.find(row);
        if (it == rows.end()) return std::nullopt;
        return it->second;
    }
    // Levels count from 1, hence the shift before dividing: level 80 gives 79 / 10 + 1 = 8 and
    // level 81 gives 80 / 10 + 1 = 9.
    std::int32_t GetChapterId(std::int32_t levelId) const override { return (levelId - 1) / 10 + 1; }
    std::int32_t MaxLevelId() const override { return 200; }
    std::int32_t MaxUnlockLevelId() const override { return maxUnlockLevel; }
    std::vector<std::int32_t> ChapterIds() const override {
        std::vector<std::int32_t> ids;
        for (std::int32_t id = 1; id <= 20; ++id) ids.push_back(id);
        return ids;
    }
    bool CheckIsDLCAvailable(std::string_view name) const override { return available.contains(name); }
    void CheckDownloadDlc(std::string_view name) override { asked.emplace_back(name); }
};

class DlcChapterTest : public ::testing::Test {
protected:
    DlcChapterTest() : manager(kit.startGame()) {
        CommonHelper::ResetCaches();
        CommonHelper::SetDlcChapterFacts(&dlc);
    }
    ~DlcChapterTest() override { CommonHelper::ResetCaches(); }

    // Must stay above manager, because members are built in declaration order and the reference is
    // taken from the game this kit starts.
    test::AppTestKit kit;
    GameManager& manager;
    test::LogCapture log;  // after the kit, which resets the logger
    FakeDlc dlc;
};

TEST_F(DlcChapterTest, TheDownloadableRangeRunsFromTheStartToTheLastChapter) {
    EXPECT_EQ(CommonHelper::GetDlcName(12), "DLC_Chapter_12");
    EXPECT_EQ(CommonHelper::GetDlcTempChapterId(), 9);
    // Both ends belong to the range: 10 is the start row and 20 the last chapter, so 9 and 21 fall
    // just outside.
    const std::pair<int, bool> cases[] = {{9, false}, {10, true}, {20, true}, {21, false}};
    for (const auto& [chapter, inRange] : cases)
        EXPECT_EQ(CommonHelper::CheckDlcRes(chapter), inRange) << chapter;
}

TEST_F(DlcChapterTest, FetchingAheadAsksOnceForEachMissingPackInReach) {
    manager.ResourceLoadType = EResourceLoadType::AssetBundle;
    struct Case {
        std::int32_t maxUnlockLevel;
        const char* ready;
        std::set<std::string, std::less<>> available;
        std::vector<std::string> asked;
    };
    // The reach is the current chapter plus the look-ahead. Level 85 is chapter 9, so packs 10 and
    // 11 are asked for; level 75 is chapter 8 and reaches only 10; level 15 is chapter 2 and
    // reaches 4, below the first pack. Level 195 is chapter 20, where adding 2147483647 would not
    // fit 32 bits; the list then runs from 10 to 20 without the pack already present.
    const Case cases[] = {
        {85, "2", {}, {"DLC_Chapter_10", "DLC_Chapter_11"}},  // chapter 9
        {75, "2", {}, {"DLC_Chapter_10"}},                    // chapter 8
        {85, "2", {"DLC_Chapter_10"}, {"DLC_Chapter_11"}},
        {15, "2", {}, {}},
        {195,
         "2147483647",
         {"DLC_Chapter_12"},  // no overflow on a huge look-ahead
         {"DLC_Chapter_10", "DLC_Chapter_11", "DLC_Chapter_13", "DLC_Chapter_14", "DLC_Chapter_15",
          "DLC_Chapter_16", "DLC_Chapter_17", "DLC_Chapter_18", "DLC_Chapter_19", "DLC_Chapter_20"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxUnlockLevel);
        // Each case starts from cleared caches and hands the fake over again, so no value read in
        // the previous case can leak into this one.
        CommonHelper::ResetCaches();
        CommonHelper::SetDlcChapterFacts(&dlc);
        dlc.rows["ChapterDlcReady"] = c.ready;
        dlc.maxUnlockLevel = c.maxUnlockLevel;
        dlc.available = c.available;
        dlc.asked.clear();
        CommonHelper::TryLoadDlcChapter();
        EXPECT_EQ(dlc.asked, c.asked);
    }
}

TEST_F(DlcChapterTest, OutsideTheBundleModeEveryChapterIsPresentAndNothingIsFetched) {
    for (const EResourceLoadType mode : {EResourceLoadType::Resources, EResourceLoadType::AssetDatabase}) {
        manager.ResourceLoadType = mode;
        EXPECT_TRUE(CommonHelper::CheckDlcEnable(12));
        // Chapter 3 lies before the first pack and no pack is marked present, yet outside the
        // bundle mode the answer is still true.
        EXPECT_TRUE(CommonHelper::CheckDlcEnable(3));
        CommonHelper::TryLoadDlcChapter();
        EXPECT_TRUE(dlc.asked.empty());
    }
    manager.ResourceLoadType = EResourceLoadType::AssetBundle;
    dlc.available = {"DLC_Chapter_12"};
    EXPECT_TRUE(CommonHelper::CheckDlcEnable(12));
    EXPECT_FALSE(CommonHelper::CheckDlcEnable(13));
    // A pack in range that is merely absent, such as 13, is no error. Checking here ties the error
    // below to chapter 5, which is outside the range.
    EXPECT_TRUE(log.texts(LogSeverity::Error).empty());
    EXPECT_FALSE(CommonHelper::CheckDlcEnable(5));
    EXPECT_TRUE(log.contains("CheckDlcEnable -- 章节5 不为dlc资源 "));
}

TEST_F(DlcChapterTest, AnUnreadableStartRowIsReportedAndReadAgainLater) {
    // Refused texts: empty, no digits, trailing letters, a leading space, and a number beyond 32
    // bits. Chapter 12 would be in range with a readable start of 10, so false comes from the bad
    // row.
    const char* bad[] = {"", "ten", "10x", " 10", "99999999999"};
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        log.clear();
        dlc.rows["ChapterDlcStart"] = text;
        EXPECT_FALSE(CommonHelper::CheckDlcRes(12));
        EXPECT_TRUE(log.contains("ChapterDlcStart"));
    }
    // No cache reset happens between the bad texts and this one, so reading 11 proves that a
    // failed reading was not kept.
    dlc.rows["ChapterDlcStart"] = "11";
    EXPECT_EQ(CommonHelper::ChapterDlcStart(), 11);
    dlc.rows["ChapterDlcStart"] = "3";  // read once, then kept
    EXPECT_EQ(CommonHelper::ChapterDlcStart(), 11);
}

TEST_F(DlcChapterTest, LocalBackgroundPathsTakeOnlyPlainNamesInsideTheShippedFolder) {
    const std::string root = kit.shipped.path().string();
    struct Case {
        const char* name;
        const char* endWith;
        const char* relative;  // null: refused
    };
    // The number at the end of the name picks the folder: chapter_bg_12 leads to Chapter_12. Other
    // rows are refused for an unknown or wrongly cased prefix, a missing or non-numeric chapter,
    // path separators or a line break in the name, or an extension that is empty or contains a
    // path.
    const Case cases[] = {
        {"vague_bg_1", "jpg", "ArtRes/DlcRes/Chapters/Chapter_1/Bg/vague_bg_1.jpg"},
        {"chapter_bg_12", "png", "ArtRes/DlcRes/Chapters/Chapter_12/Bg/chapter_bg_12.png"},
        {"city_bg_1", "jpg", nullptr},
        {"Vague_bg_1", "jpg", nullptr},
        {"chapter", "jpg", nullptr},
        {"vague_bg_x", "jpg", nullptr},
        {"vague_bg_", "jpg", nullptr},
        {"vague_../../etc_1", "jpg", nullptr},
        {"vague_bg/x_1", "jpg", nullptr},
        {"vague_bg_1", "jpg/../x", nullptr},
        {"vague_bg_1", "", nullptr},
        {"vague_bg\n_1", "jpg", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A refused name gives an empty string, not a path that fails later.
        EXPECT_EQ(CommonHelper::GetDlcLocalFilePath(c.name, c.endWith),
                  c.relative == nullptr ? std::string() : root + "/" + c.relative);
    }
}

}  // namespace common_helper_dlc_test
}  // namespace m3
