/*
 * Checks the answers CommonHelper gives from config tables, using five small tables written as
 * JSON text. The fixture writes the tables and points ConfigUtil at their folder. Apart from the
 * chapter lookup, which is called directly, a test then constructs a TableFacts, which serves
 * CommonHelper's static functions for as long as it lives. The caches, the table source and the
 * installed facts are shared by the whole process, so the fixture resets the caches before and
 * after a test. Player records are written straight into the data, and failed lookups are
 * confirmed through the captured log.
 */
#include "data/TableFacts.h"

#include "data/tests/PlayerTestKit.h"

#include "core/app/GameManager.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace m3 {
namespace table_facts_test {

// Chapters 1 to 15 of ten levels each, after a first row (chapter 16) that overlaps chapter 1; the
// last level is inside chapter 15.
constexpr const char* kGlobal = R"j({"TableName":"ConfigGlobal_TableData","Datas":[
    {"Id":"MaxLevelId","Value":"145"},{"Id":"LevelVersion","Value":"42"},
    {"Id":"ChapterDlcStart","Value":"10"},{"Id":"ChapterDlcReady","Value":"2"}]})j";
std::string chapterTable() {
    std::string rows = R"({"Id":16,"StartLevel":1,"EndLevel":5})";
    // Chapter n covers levels 10n - 9 to 10n: id 9 gives 81 to 90 and id 15 gives 141 to 150, of
    // which MaxLevelId 145 leaves 141 to 145 in use.
    for (int id = 1; id <= 15; ++id) {
        rows += R"(,{"Id":)" + std::to_string(id) + R"(,"StartLevel":)" + std::to_string(id * 10 - 9) +
                R"(,"EndLevel":)" + std::to_string(id * 10) + "}";
    }
    return R"({"TableName":"ConfigChapter_TableData","Datas":[)" + rows + "]}";
}
constexpr const char* kLevels = R"j({"TableName":"ConfigLevel_TableData","Datas":[
    {"Id":1,"HardLevel":0},{"Id":2,"HardLevel":1},{"Id":3,"HardLevel":2},{"Id":4,"HardLevel":7}]})j";
// The raw string leaves the backslashes to the JSON parser, which halves the doubled ones:
// two_lines arrives as a, one backslash, n, b, two backslashes, n, c.
constexpr const char* kLanguage = R"j({"TableName":"ConfigLanguage_TableData","Datas":[
    {"StringID":"name_prop_1","zhcn":"锤子","en":"Hammer","fr":"Marteau","ja":"ハンマー"},
    {"StringID":"two_lines","en":"a\\nb\\\\nc"}]})j";
// Prop_2 names a key that the language table lacks, and InfiniteProp_1 shares LevelLimit 6 with
// Prop_1, its normal form.
constexpr const char* kItems = R"j({"TableName":"ConfigItem_TableData","Datas":[
    {"Id":"Prop_1","Name":"name_prop_1","LevelLimit":6},{"Id":"Prop_3","LevelLimit":8},
    {"Id":"Prop_2","Name":"missing_key","LevelLimit":3},
    {"Id":"InfiniteProp_1","IsInfiniteProp":1,"LevelLimit":6}]})j";

// Stands in for the download manager. A request is only recorded and does not make the pack
// available, so a test decides through the two public members what is present and can compare the
// requests in order.
class FakePacks : public DlcPacks {
public:
    // The transparent comparator lets contains take the string_view directly, without building a
    // string.
    std::set<std::string, std::less<>> available;
    std::vector<std::string> asked;
    bool CheckIsDLCAvailable(std::string_view name) const override { return available.contains(name); }
    void CheckDownloadDlc(std::string_view name) override { asked.emplace_back(name); }
};

class TableFactsTest : public test::PlayerTest {
protected:
    TableFactsTest() {
        // Values cached by an earlier test came from that test's tables, so they go before the new
        // tables are put in place.
        CommonHelper::ResetCaches();
        putTable("ConfigGlobal_TableData", kGlobal);
        putTable("ConfigChapter_TableData", chapterTable());
        putTable("ConfigLevel_TableData", kLevels);
        putTable("ConfigLanguage_TableData", kLanguage);
        putTable("ConfigItem_TableData", kItems);
        // The player manager's start read some tables already; read these afresh.
        ConfigUtil::Reset();
        // Set after the reset and after the five tables are written, so the next read finds the
        // fixture's rows.
        ConfigUtil::SetSource(std::make_shared<TableFolderSource>(tables.path()));
    }
    ~TableFactsTest() override { CommonHelper::ResetCaches(); }
    // Replaces the whole record under the id, bypassing the manager's own add and spend rules. A
    // count of 0 still leaves a record, which is how an item can be out of stock and yet have
    // played its animation.
    void own(const std::string& id, std::int32_t count, bool played = false) {
        Prop prop;
        prop.Id = id;
        prop.Count = count;
        prop.IsPlayUnlockAnimation = played;
        data().PropData.Props[id] = prop;
    }

    FakePacks packs;
};

TEST_F(TableFactsTest, ChaptersOfLevelsComeFromTheSmallestMatchingChapterUpToTheLastLevel) {
    const TableDlcChapterFacts facts;
    // Levels 1 and 5 match both chapter 16 and chapter 1, and the lower id wins although 16 comes
    // first in the table. Level 146 lies in chapter 15's row but past MaxLevelId 145, so it fails
    // like 151. Failures have two results: -1 for 0 and for levels past the end, 0 for a negative
    // level.
    const struct {
        std::int32_t level, chapter;
    } cases[] = {{1, 1},    {5, 1},    {6, 1},    {10, 1}, {11, 2}, {95, 10},
                 {145, 15}, {146, -1}, {151, -1}, {0, -1}, {-3, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        // Cleared for each case, so that the count below is the errors of one lookup: exactly one
        // on failure and none on success.
        log->clear();
        EXPECT_EQ(facts.GetChapterId(c.level), c.chapter);
        EXPECT_EQ(log->texts(LogSeverity::Error).size(), c.chapter <= 0 ? 1u : 0u);
    }
    EXPECT_TRUE(log->contains("获取章节Id失败,关卡Id超出临界值,levelId = -3"));
    log->clear();
    facts.GetChapterId(151);
    EXPECT_TRUE(log->contains("获取章节Id失败,关卡151不在所有章节列表范围内!!!"));
    EXPECT_EQ(facts.ChapterIds().front(), 16);  // table order
    EXPECT_EQ(facts.ChapterIds().size(), 16u);
}

TEST_F(TableFactsTest, InstalledFactsServeTheDownloadableRangeAndFetchAhead) {
    // Keeps a pointer to packs, so the changes made to it further down are seen without installing
    // again.
    const TableFacts installed(&packs);
    GameManager::instance()->ResourceLoadType = EResourceLoadType::AssetBundle;
    EXPECT_EQ(CommonHelper::GetDlcTempChapterId(), 9);
    // Both ends, ChapterDlcStart 10 and chapter 15, are inside the range. Chapter 16 is outside it
    // even though the chapter table has a row for it.
    const std::pair<int, bool> range[] = {{9, false}, {10, true}, {15, true}, {16, false}};
    for (const auto& [chapter, inRange] : range)
        EXPECT_EQ(CommonHelper::CheckDlcRes(chapter), inRange) << chapter;

    // The look-ahead is ChapterDlcReady, 2 chapters. Passing 84 unlocks level 85 in chapter 9, so
    // 10 and 11 are wanted; passing 74 gives chapter 8, whose next two are 9 and 10, and 9 is
    // below the range. Passing 30 gives chapter 4, with both below it. A pack already available is
    // not asked for again.
    const struct {
        std::int32_t maxPassLevel;  // the player's unlocked level is the next one
        std::set<std::string, std::less<>> available;
        std::vector<std::string> asked;
    } cases[] = {
        {84, {}, {"DLC_Chapter_10", "DLC_Chapter_11"}},  // chapter 9
        {74, {}, {"DLC_Chapter_10"}},                    // chapter 8
        {84, {"DLC_Chapter_11"}, {"DLC_Chapter_10"}},
        {30, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.maxPassLevel);
        data().MaxPassLevelId = c.maxPassLevel;
        packs.available = c.available;
        packs.asked.clear();
        CommonHelper::TryLoadDlcChapter();
        EXPECT_EQ(packs.asked, c.asked);
    }
    packs.available = {"DLC_Chapter_12"};
    EXPECT_TRUE(CommonHelper::CheckDlcEnable(12));
    EXPECT_FALSE(CommonHelper::CheckDlcEnable(11));
}

// The same level 84 that asks for two packs when a manager is given. Here the call has only to
// return normally, and the presence check has to answer false.
TEST_F(TableFactsTest, WithoutTheDownloadManagerNoPackIsPresentAndNothingIsAsked) {
    const TableFacts installed;
    GameManager::instance()->ResourceLoadType = EResourceLoadType::AssetBundle;
    data().MaxPassLevelId = 84;
    CommonHelper::TryLoadDlcChapter();
    EXPECT_FALSE(CommonHelper::CheckDlcEnable(10));
}

TEST_F(TableFactsTest, BoosterAndLevelHelpersReadTheTablesAndThePlayersRecords) {
    const TableFacts installed;
    EXPECT_EQ(CommonHelper::GetLevelVersion(), "42");

    // HardLevel 0, 1 and 2 give 1, 3 and 5 tokens. Level 4 has the unlisted value 7 and falls back
    // to 1.
    const std::pair<std::int32_t, std::int32_t> tokens[] = {{1, 1}, {2, 3}, {3, 5}, {4, 1}};
    for (const auto& [level, count] : tokens)
        EXPECT_EQ(CommonHelper::GetCollectItemCount(level), count) << level;
    log->clear();
    EXPECT_EQ(CommonHelper::GetCollectItemCount(99), 1);  // no row: logged, the plainest level
    EXPECT_TRUE(log->contains("99"));

    EXPECT_FALSE(CommonHelper::HasPreLevelProp());
    // Three of Prop_4 do not count as a pre-level booster, and neither does a Prop_3 record with
    // count 0; the answer turns true only with one Prop_3 in stock.
    own("Prop_4", 3);
    own("Prop_3", 0);
    EXPECT_FALSE(CommonHelper::HasPreLevelProp());
    own("Prop_3", 1);
    EXPECT_TRUE(CommonHelper::HasPreLevelProp());

    // The level has to equal LevelLimit, not just reach it: 6 is the first unlock of Prop_1 and 7
    // no longer is.
    EXPECT_TRUE(CommonHelper::IsPropFirstUnlockInTargetLevel("Prop_1", 6));
    EXPECT_TRUE(CommonHelper::IsPropFirstUnlockInTargetLevel("InfiniteProp_1", 6));
    EXPECT_FALSE(CommonHelper::IsPropFirstUnlockInTargetLevel("Prop_1", 7));
    own("Prop_1", 0, true);  // the normal form has played its animation
    EXPECT_FALSE(CommonHelper::IsPropFirstUnlockInTargetLevel("InfiniteProp_1", 6));
    EXPECT_FALSE(CommonHelper::IsPropFirstUnlockInTargetLevel("Prop_1", 6));
    EXPECT_TRUE(CommonHelper::IsPropFirstUnlockInTargetLevel("Prop_3", 8));

    // Time left on the infinite form is not enough by itself; the level must also have reached its
    // LevelLimit of 6.
    services->itemTime["InfiniteProp_1"] = 60;
    EXPECT_FALSE(CommonHelper::HasInfinitePreLevelProp(5));  // not unlocked yet
    EXPECT_TRUE(CommonHelper::HasInfinitePreLevelProp(6));
}

TEST_F(TableFactsTest, NamesComeFromTheLanguageTableInTheGamesLanguage) {
    const TableFacts installed;
    GameManager& game = *GameManager::instance();
    // The fixture row does hold a ja text, so getting Hammer for Ja shows that the lookup falls
    // back to English without using it.
    const std::pair<ELanguageType, const char*> cases[] = {{ELanguageType::Zh_cn, "锤子"},
                                                           {ELanguageType::Fr, "Marteau"},
                                                           {ELanguageType::Ja, "Hammer"},  // no column: en
                                                           {ELanguageType::None, "Hammer"}};
    for (const auto& [language, name] : cases) {
        game.SetLanguageType(language);
        EXPECT_EQ(CommonHelper::GetPropName("Prop_1"), name);
    }
    log->clear();
    // A key without a row comes back as the name itself and is logged, while an item without a row
    // gives an empty name.
    EXPECT_EQ(CommonHelper::GetPropName("Prop_2"), "missing_key");
    EXPECT_TRUE(log->contains("多语言加载失败,多语言表里没有键值：key = missing_key"));
    EXPECT_EQ(CommonHelper::GetPropName("NoSuchItem"), "");
    // Each backslash followed by n becomes a line break. Of the two backslashes before the second
    // n, the first stays as a character, so a doubled backslash does not protect the n.
    EXPECT_EQ(CommonHelper::GetBoosterFacts()->GetLocalizeValue("two_lines"), "a\nb\\\nc");
}

TEST_F(TableFactsTest, AwardsPairWithTheirItemTableRows) {
    // Prop_9 has no item row: it is dropped and logged, and the others keep their order, so the
    // third award ends up at index 1. The fractional count 0.5 must survive the pairing.
    const std::vector<Award> awards = {{"Prop_3", 2}, {"Prop_9", 1}, {"InfiniteProp_1", 0.5f}};
    const std::vector<AwardConfig<Award, ConfigItem>> configs =
        CommonHelper::AwardToAwardConfig(awards, ConfigUtil::ConfigItemData());
    ASSERT_EQ(configs.size(), 2u);
    EXPECT_EQ(configs[0].Award.Id, "Prop_3");
    EXPECT_EQ(configs[0].Config.LevelLimit, 8);
    EXPECT_EQ(configs[1].Award.Count, 0.5f);
    EXPECT_EQ(configs[1].Config.IsInfiniteProp, 1);
    EXPECT_TRUE(log->contains("加载奖励失败,道具不存在,award.Id = Prop_9"));
}

TEST_F(TableFactsTest, DestroyingTheInstallerTakesBackOnlyWhatIsStillItsOwn) {
    {
        const TableFacts installed;
        EXPECT_NE(CommonHelper::GetBoosterFacts(), nullptr);
    }
    EXPECT_EQ(CommonHelper::GetBoosterFacts(), nullptr);
    EXPECT_EQ(CommonHelper::GetDlcChapterFacts(), nullptr);
    EXPECT_EQ(CommonHelper::GetGlobalTableFacts(), nullptr);
    EXPECT_EQ(CommonHelper::GetLevelVersion(), "");

    // The second installation replaces the first, so destroying the first must leave the second's
    // facts in place. A destructor that cleared them unconditionally would fail here.
    auto first = std::make_unique<TableFacts>();
    const TableFacts second;
    const BoosterFacts* current = CommonHelper::GetBoosterFacts();
    first.reset();
    EXPECT_EQ(CommonHelper::GetBoosterFacts(), current);
    EXPECT_EQ(CommonHelper::GetLevelVersion(), "42");
}

}  // namespace table_facts_test
}  // namespace m3
