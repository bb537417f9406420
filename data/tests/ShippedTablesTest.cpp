/*
 * Checks the table files that the build encoded against the JSON they came from and against what
 * the game code expects to find in them. The fixture loads the build's keys and points ConfigUtil
 * at the encoded folder; tables are then read all at once by the preload task or one by one on
 * first use. Keys, source and loaded tables are global state, so each test sets them up afresh and
 * clears them afterwards. Damaged files and files signed with other keys are tried as well, and
 * must give an empty table and logged errors.
 */
#include "data/ConfigUtil.h"
#include "data/TableFolderSource.h"
#include "data/UserDataManager.h"

#include "core/files/FileCodec.h"
#include "core/json/JsonMember.h"
#include "core/tests/LogCapture.h"
#include "core/tests/TempFolder.h"

#include "platform/HeadlessRunner.h"
#include "platform/scene/Component.h"

#include <gtest/gtest.h>

#include <charconv>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <typeinfo>
#include <vector>

namespace m3 {
namespace shipped_tables_test {

namespace fs = std::filesystem;

// Adds nothing of its own; the preload needs some component in the scene to run its task on.
class Starter : public plat::Component {};

// Opened in binary mode so that encoded bytes arrive unchanged. A file that cannot be opened gives
// an empty string and no error.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Row counts of every lookup, by table name.
std::vector<std::pair<std::string, std::size_t>> lookupCounts() {
    // The table list is included with M3_TABLE producing one name and count pair per table and the
    // column macros producing nothing, so a table added to the list is covered without a change
    // here. Count() also loads a table that has not been read yet.
    return {
#define M3_TABLE(Name, KeyKind, KeyColumn) \
    {std::string(Config##Name::kTableName), ConfigUtil::Config##Name##Data().Count()},
#define M3_INT(Column)
#define M3_TEXT(Column)
#define M3_TABLE_END(Name)
#include "data/ConfigTables.def"
#undef M3_TABLE
#undef M3_INT
#undef M3_TEXT
#undef M3_TABLE_END
    };
}

// Succeeds only if the whole text is a number that fits an int. "12" gives 12, while "12x", " 12",
// "+12" and an empty text give nullopt.
std::optional<int> asInt(const std::string& text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The tables the build encoded, read with the build's key set.
class ShippedTablesTest : public ::testing::Test {
protected:
    ShippedTablesTest() {
        EXPECT_TRUE(FileDecoder::LoadKeyFolder(M3_TABLE_KEY_DIR).ok());
        // Drops tables left by an earlier test before the new source is set, so every lookup is
        // read from this folder.
        ConfigUtil::Reset();
        ConfigUtil::SetSource(std::make_shared<TableFolderSource>(M3_TABLE_DIR));
    }
    ~ShippedTablesTest() override {
        ConfigUtil::Reset();
        FileDecoder::Reset();
    }
    // Runs the load task frame by frame, for at most 100 frames. The final assertion leaves only
    // this helper, not the test that called it, so a test goes on after a failed preload.
    void preload() {
        Starter& starter = runner.platform().scenes().activeScene().createRoot("S").addComponent<Starter>();
        const plat::TaskHandle task = starter.startTask(ConfigUtil::Init());
        for (int i = 0; i < 100 && task.isRunning(); ++i) runner.advance(1);
        ASSERT_FALSE(task.isRunning());
    }

    plat::HeadlessRunner runner;
    test::LogCapture log;
};

TEST_F(ShippedTablesTest, EveryTableDecodesAsItsOwnClassWithEveryRowUnderItsOwnId) {
    preload();
    for (const auto& [name, count] : lookupCounts()) {
        SCOPED_TRACE(name);
        const TableDataBase* stored = ConfigUtil::StoredTable(name);
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ(stored->TableName, name);
        // The stored object's dynamic type must be a derived class; the plain base would mean the
        // table was not read as its own type.
        EXPECT_NE(typeid(*stored), typeid(TableDataBase));
        // No source repeats an id: every row of the file is in its lookup.
        const Json source =
            Json::parse(readFile(fs::path(M3_SOURCE_DIR) / "assets/tables" / (name + ".json")));
        EXPECT_GT(count, 0u);
        // Rows sharing an id would fall together in the lookup and make its count smaller than the
        // row count of the source.
        EXPECT_EQ(count, source["Datas"].size());
    }
    // Has to be changed along with the table list when a table is added or removed.
    EXPECT_EQ(lookupCounts().size(), 44u);
    EXPECT_EQ(log.texts(LogSeverity::Error), std::vector<std::string>{});
}

TEST_F(ShippedTablesTest, TheValuesOtherCodeReadsAreThereAndParse) {
    // There is no preload in this test, so each table is read when its lookup is first used.
    const auto& global = ConfigUtil::ConfigGlobalData();
    for (const char* key : {"MaxEnergyCount",      "EnergyRecoveryCD",        "InitGoldCount",
                            "PushAwardGold",       "PopupNotificationWindow", "RateLevel_Start",
                            "RateLevel_Loop",      "MaxGotoBattleLevelId",    "MaxLevelId",
                            "ChapterDlcStart",     "ChapterDlcReady",         "EnergyStoreEnergyPrice",
                            "AdCoolTime",          "FirstBindFBGoldCount",    "FirstJoinTeamAward",
                            "RequestLifeMax",      "TeamBadgeCount",          "TeamBadgeCount_CN_ZH",
                            "PropUnlockGiveCount", "GoldStage1Start",         "GoldStage1End",
                            "GoldStage2Start",     "GoldStage2End",           "GoldStage3Start",
                            "GoldStage3End"}) {
        SCOPED_TRACE(key);
        ASSERT_NE(global.Find(key), nullptr);
        EXPECT_TRUE(asInt(global.Find(key)->Value).has_value());
    }
    const auto& items = ConfigUtil::ConfigItemData();
    for (const char* key : {"InitProp", "VIPAwards", "RealNameAwards"}) {
        SCOPED_TRACE(key);
        ASSERT_NE(global.Find(key), nullptr);
        // Reward strings: item=count entries joined by "+", each item a row of the item table.
        std::string_view rest = global.Find(key)->Value;
        while (!rest.empty()) {
            // For "7=2+9=1" the first entry is "7=2" and the rest "9=1". In the last round no "+"
            // is found, the entry is all that is left, and the rest becomes empty, which ends the
            // loop.
            const std::string_view entry = rest.substr(0, rest.find('+'));
            rest = entry.size() < rest.size() ? rest.substr(entry.size() + 1) : std::string_view();
            const std::size_t equals = entry.find('=');
            ASSERT_NE(equals, std::string_view::npos);
            EXPECT_NE(items.Find(std::string(entry.substr(0, equals))), nullptr) << entry;
        }
    }
    ASSERT_NE(global.Find("InitHead"), nullptr);
    EXPECT_NE(items.Find(global.Find("InitHead")->Value), nullptr);
    ASSERT_NE(global.Find("UserDefaultName"), nullptr);

    // Gem-sweeper maps are numbered 1, 2, 3 ... without gaps, and the gem types cover them all.
    const auto& maps = ConfigUtil::ConfigGemSweeperMapData();
    int gems = 0;
    for (int id = 1; id <= static_cast<int>(maps.Count()); ++id) {
        ASSERT_NE(maps.Find(id), nullptr) << id;
        // The counts of all maps together must equal the number of gem rows: maps with 3 and 4
        // gems need 7 rows.
        gems += maps.Find(id)->Count;
    }
    EXPECT_EQ(static_cast<int>(ConfigUtil::ConfigGemSweeperGemData().Count()), gems);

    for (const ConfigChapter& chapter : ConfigUtil::ConfigChapterData()) {
        SCOPED_TRACE(chapter.Id);
        EXPECT_NE(chapter.ChapterDetail(), nullptr);
        EXPECT_NE(ConfigUtil::ConfigLevelData().Find(chapter.EndLevel), nullptr);
    }
    for (const ConfigHead& head : ConfigUtil::ConfigHeadData())
        EXPECT_NE(items.Find(head.Id), nullptr) << head.Id;
    EXPECT_EQ(ConfigUtil::ConfigLanguageData().Find("btn_ok")->en, "OK");
    EXPECT_NE(ConfigUtil::ConfigSystemUnlockData().Find("Page_Team"), nullptr);
    EXPECT_EQ(log.texts(LogSeverity::Error), std::vector<std::string>{});
}

TEST_F(ShippedTablesTest, ADamagedOrForeignSignedTableFileIsRefusedWithAClearError) {
    const std::string good = readFile(fs::path(M3_TABLE_DIR) / "ConfigItem_TableData.bytes");
    // Makes sure that the cut of 16 bytes and the change in the middle both fall inside the file.
    ASSERT_GT(good.size(), 200u);
    const FileEncoder::KeySet foreign = FileEncoder::GenerateKeys().value();
    std::string damaged = good;
    // XOR with 0x40 flips one bit, so the byte is certain to differ whatever it was.
    damaged[good.size() / 2] = static_cast<char>(damaged[good.size() / 2] ^ 0x40);
    std::string truncated = good.substr(0, good.size() - 16);
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"a byte changed", damaged}, {"cut short", truncated}, {"signed with other keys", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempFolder folder;
        std::string bytes = c.bytes;
        // A case without bytes has its file made here from the JSON source. It is well formed, so
        // only the keys can make it fail.
        if (bytes.empty()) {
            // The same content, signed and encrypted with keys the game does not hold.
            ASSERT_TRUE(FileDecoder::SetKeys(foreign.publicKeyXml, foreign.aesKeyText).ok());
            ASSERT_TRUE(FileEncoder::SetPrivateKey(foreign.privateKeyXml).ok());
            const std::string text =
                readFile(fs::path(M3_SOURCE_DIR) / "assets/tables/ConfigItem_TableData.json");
            const CodecBytes made =
                FileEncoder::Encode(
                    std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()))
                    .value();
            bytes.assign(made.begin(), made.end());
            // The encoder and decoder keys are global. The game's own keys must be back before the
            // table is read, or the foreign file would decode.
            FileEncoder::Reset();
            ASSERT_TRUE(FileDecoder::LoadKeyFolder(M3_TABLE_KEY_DIR).ok());
        }
        folder.put("ConfigItem_TableData.bytes", bytes);
        // The tables are dropped after the file is in place, so the next lookup has to read it
        // from the temporary folder.
        ConfigUtil::Reset();
        ConfigUtil::SetSource(std::make_shared<TableFolderSource>(folder.path()));
        // Cleared after the setup, so the messages checked below come from the load that the next
        // line triggers.
        log.clear();
        EXPECT_TRUE(ConfigUtil::ConfigItemData().Empty());
        EXPECT_TRUE(log.contains("解密数据失败,解密结果数据为空!"));
        EXPECT_TRUE(log.contains("ConfigUtil: the table file ConfigItem_TableData does not decode"));
    }
}

TEST_F(ShippedTablesTest, ANewPlayerStartsWithTheGlobalTableItsItemsAndTheFirstLevelOneAvatar) {
    preload();
    const NewPlayerDefaults defaults = UserDataManager::DefaultsFromTables();
    UserData player;
    // A fixed time stamp keeps the new player independent of the real clock.
    player.SetDefaultData(defaults, 1700000000);
    EXPECT_EQ(player.Gold, std::stoi(ConfigUtil::ConfigGlobalData().Find("InitGoldCount")->Value));
    EXPECT_EQ(player.Energy, std::stoi(ConfigUtil::ConfigGlobalData().Find("MaxEnergyCount")->Value));
    EXPECT_EQ(player.UserName, ConfigUtil::ConfigGlobalData().Find("UserDefaultName")->Value);
    ASSERT_TRUE(defaults.initProps);
    EXPECT_FALSE(defaults.initProps->empty());
    for (const Award& award : *defaults.initProps) {
        SCOPED_TRACE(award.Id);
        ASSERT_TRUE(player.PropData.Props.contains(award.Id));
        // Expects the exact count from the table, so the starting props must not be added on top
        // of anything.
        EXPECT_EQ(player.PropData.Props[award.Id].Count, static_cast<int>(award.Count));
    }
    // Finds the expected avatar from the table itself: the first row, in table order, that unlocks
    // at level 1 and needs no event. Reordering the rows can therefore change the avatar new
    // players get.
    const ConfigHead* first = nullptr;
    for (const ConfigHead& row : ConfigUtil::ConfigHeadData()) {
        if (row.LevelUnlock == 1 && row.EventUnlock.empty()) {
            first = &row;
            break;
        }
    }
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(player.Head.CurrentHead, first->Id);
}

}  // namespace shipped_tables_test
}  // namespace m3
