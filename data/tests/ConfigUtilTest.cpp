#include "data/ConfigUtil.h"

#include "data/TableFolderSource.h"

#include "core/files/FileCodec.h"
#include "core/tests/LogCapture.h"
#include "core/tests/TempFolder.h"

#include "platform/HeadlessRunner.h"
#include "platform/scene/Component.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <typeinfo>
#include <utility>
#include <vector>

namespace m3 {
namespace config_util_test {

class Starter : public plat::Component {};

// Table files in a temporary folder, made with a key set drawn for the test.
class ConfigUtilTest : public ::testing::Test {
protected:
    ConfigUtilTest() {
        const FileEncoder::KeySet& k = keys();
        EXPECT_TRUE(FileDecoder::SetKeys(k.publicKeyXml, k.aesKeyText).ok());
        EXPECT_TRUE(FileEncoder::SetPrivateKey(k.privateKeyXml).ok());
        ConfigUtil::Reset();
        ConfigUtil::SetSource(std::make_shared<TableFolderSource>(folder.path()));
    }
    ~ConfigUtilTest() override {
        ConfigUtil::Reset();
        FileDecoder::Reset();
        FileEncoder::Reset();
    }
    static const FileEncoder::KeySet& keys() {
        static const FileEncoder::KeySet set = FileEncoder::GenerateKeys().value();
        return set;
    }
    static std::string encoded(const std::string& text) {
        const auto* data = reinterpret_cast<const std::uint8_t*>(text.data());
        const CodecBytes bytes = FileEncoder::Encode(std::span(data, text.size())).value();
        return std::string(bytes.begin(), bytes.end());
    }
    void putTable(const std::string& asset, const std::string& json) const {
        folder.put(asset + ".bytes", encoded(json));
    }
    // Runs the preload to its end; the number of frames it took.
    int preload() {
        Starter& starter =
            runner.platform().scenes().activeScene().createRoot("Starter").addComponent<Starter>();
        const plat::TaskHandle task = starter.startTask(ConfigUtil::Init());
        int frames = 0;
        for (; frames < 100 && task.isRunning(); ++frames) runner.advance(1);
        EXPECT_EQ(task.status(), plat::TaskStatus::Finished);
        return frames;
    }

    plat::HeadlessRunner runner;
    test::TempFolder folder;
    test::LogCapture log;
};

constexpr const char* kLevels = R"j({"TableName":"ConfigLevel_TableData","Datas":[
    {"Id":1,"Score_star1":100,"Score_star2":200,"Score_star3":300,"FishExceptPos":"(1,2)+(3,4)"},
    {"Id":2,"Score_star1":150,"HardLevel":1,"Unknown":"ignored"},
    {"Id":1,"Score_star1":999}]})j";

TEST_F(ConfigUtilTest, LookupsFindRowsByTheirIdColumnInFileOrderAndTheFirstRowOfAnIdWins) {
    putTable("ConfigLevel_TableData", kLevels);
    putTable("ConfigItem_TableData", R"({"TableName":"ConfigItem_TableData","Datas":[
        {"Id":"Prop_1","Type":1,"Name":"item_name_1","LevelLimit":6},{"Id":"Gold","Type":5},
        {"Id":"Prop_1","Type":99}]})");
    putTable("ConfigLanguage_TableData", R"({"TableName":"ConfigLanguage_TableData","Datas":[
        {"StringID":"btn_ok","en":"OK","zhcn":"确定"},{"StringID":"btn_no","Id":"btn_ok","en":"No"}]})");
    preload();

    const ConfigDictionary<ConfigLevel>& levels = ConfigUtil::ConfigLevelData();
    ASSERT_EQ(levels.Count(), 2u);
    EXPECT_EQ(levels.Find(1)->Score_star1, 100);  // not the later duplicate
    EXPECT_EQ(levels.Find(1)->FishExceptPos, "(1,2)+(3,4)");
    EXPECT_EQ(levels.Find(2)->Score_star2, 0);  // absent: the column's default
    EXPECT_EQ(levels.Find(2)->ReleasePropInfo, "");
    EXPECT_EQ(levels.Find(2)->HardLevel, 1);
    EXPECT_EQ(levels.Find(3), nullptr);
    std::vector<int> order;
    for (const ConfigLevel& row : levels) order.push_back(row.Id);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));

    const auto& items = ConfigUtil::ConfigItemData();
    ASSERT_EQ(items.Count(), 2u);
    EXPECT_EQ(items.Find("Prop_1")->Type, 1);
    EXPECT_EQ(items.Find("Prop_1")->LevelLimit, 6);
    EXPECT_EQ(items.Find("prop_1"), nullptr);  // case-sensitive

    const auto& texts = ConfigUtil::ConfigLanguageData();
    ASSERT_EQ(texts.Count(), 2u);  // keyed by StringID, not by a member named Id
    EXPECT_EQ(texts.Find("btn_ok")->zhcn, "确定");
    EXPECT_EQ(texts.Find("btn_no")->en, "No");

    EXPECT_EQ(&ConfigUtil::ConfigLevelData(), &levels);  // the same dictionary every time
    EXPECT_EQ(log.texts(LogSeverity::Error), std::vector<std::string>{});
}

TEST_F(ConfigUtilTest, MissingOrNullDatasGivesAnEmptyDictionaryThatStays) {
    struct Case {
        const char* name;
        const char* json;
    };
    const Case cases[] = {
        {"missing", R"({"TableName":"ConfigGlobal_TableData"})"},
        {"null", R"({"TableName":"ConfigGlobal_TableData","Datas":null})"},
        {"empty", R"({"TableName":"ConfigGlobal_TableData","Datas":[]})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConfigUtil::Reset();
        ConfigUtil::SetSource(std::make_shared<TableFolderSource>(folder.path()));
        putTable("ConfigGlobal_TableData", c.json);
        preload();
        EXPECT_NE(ConfigUtil::StoredTable("ConfigGlobal_TableData"), nullptr);
        const auto& global = ConfigUtil::ConfigGlobalData();
        EXPECT_TRUE(global.Empty());
        // A later file changes nothing: the dictionary is built once.
        putTable("ConfigGlobal_TableData", R"({"TableName":"ConfigGlobal_TableData","Datas":[{"Id":"a"}]})");
        EXPECT_EQ(&ConfigUtil::ConfigGlobalData(), &global);
        EXPECT_TRUE(ConfigUtil::ConfigGlobalData().Empty());
        EXPECT_EQ(log.texts(LogSeverity::Error), std::vector<std::string>{});
    }
}

TEST_F(ConfigUtilTest, AnUnknownTableNameGivesAPlainRecordWithoutRows) {
    putTable("ConfigOther_TableData", R"({"TableName":"ConfigOther_TableData","Datas":[{"Id":1}]})");
    // The right file name with a name of the wrong case inside: no rows, and its lookup says why.
    putTable("ConfigLevel_TableData", R"({"TableName":"configLevel_TableData","Datas":[{"Id":1}]})");
    preload();
    const TableDataBase* other = ConfigUtil::StoredTable("ConfigOther_TableData");
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->TableName, "ConfigOther_TableData");
    EXPECT_EQ(dynamic_cast<const ConfigLevel_TableData*>(other), nullptr);
    EXPECT_EQ(typeid(*other), typeid(TableDataBase));

    EXPECT_TRUE(ConfigUtil::ConfigLevelData().Empty());
    EXPECT_TRUE(log.contains("holds the table \"configLevel_TableData\""));
}

TEST_F(ConfigUtilTest, ALookupBeforeThePreloadDecodesItsFileAndKeepsItsDictionary) {
    putTable("ConfigLevel_TableData", kLevels);
    const auto& before = ConfigUtil::ConfigLevelData();  // no preload yet
    ASSERT_EQ(before.Count(), 2u);
    EXPECT_EQ(before.Find(1)->Score_star3, 300);
    EXPECT_EQ(ConfigUtil::StoredTable("ConfigLevel_TableData"), nullptr);

    putTable("ConfigLevel_TableData", R"({"TableName":"ConfigLevel_TableData","Datas":[{"Id":7}]})");
    preload();
    EXPECT_NE(ConfigUtil::StoredTable("ConfigLevel_TableData"), nullptr);
    EXPECT_EQ(&ConfigUtil::ConfigLevelData(), &before);
    EXPECT_EQ(ConfigUtil::ConfigLevelData().Find(7), nullptr);
}

TEST_F(ConfigUtilTest, ChapterRowsFindTheirDetailRow) {
    putTable("ConfigChapter_TableData", R"({"TableName":"ConfigChapter_TableData","Datas":[
        {"Id":1,"ChapterDetailId":"chapter_1","StartLevel":1,"EndLevel":20},{"Id":2,"ChapterDetailId":"none"}]})");
    putTable("ConfigChapterDetail_TableData", R"({"TableName":"ConfigChapterDetail_TableData","Datas":[
        {"Id":"chapter_1","BattleBgName":"bg_park"}]})");
    const auto& chapters = ConfigUtil::ConfigChapterData();
    const ConfigChapterDetail* detail = chapters.Find(1)->ChapterDetail();
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->BattleBgName, "bg_park");
    EXPECT_EQ(chapters.Find(1)->ChapterDetail(), detail);
    EXPECT_EQ(chapters.Find(2)->ChapterDetail(), nullptr);
}

// A source that answers a batch only when the test says so.
class LateSource final : public TableSource {
public:
    explicit LateSource(std::vector<std::string> names) : names_(std::move(names)) {}
    std::vector<std::string> TableAssetNames() override { return names_; }
    std::optional<TableBytes> LoadTableBytes(const std::string&) override {
        ++syncLoads;
        return std::nullopt;
    }
    void LoadTableBytesBatch(std::vector<std::string>, BatchDone done) override { pending = std::move(done); }
    BatchDone pending;
    int syncLoads = 0;

private:
    std::vector<std::string> names_;
};

TEST_F(ConfigUtilTest, ThePreloadWaitsForItsBatchAndEndsTheFrameAfter) {
    auto source = std::make_shared<LateSource>(std::vector<std::string>{"ConfigReborn_TableData"});
    ConfigUtil::SetSource(source);
    Starter& starter = runner.platform().scenes().activeScene().createRoot("S").addComponent<Starter>();
    const plat::TaskHandle task = starter.startTask(ConfigUtil::Init());
    runner.advance(3);
    ASSERT_TRUE(task.isRunning());
    ASSERT_TRUE(source->pending);
    const std::string text = encoded(
        R"({"TableName":"ConfigReborn_TableData","Datas":[{"Id":1,"SpendGold":900,"AwardItem":"Prop_1=1"}]})");
    source->pending({{"ConfigReborn_TableData", TableBytes(text.begin(), text.end())}});
    runner.advance(1);  // sees the batch, stores it
    EXPECT_TRUE(task.isRunning());
    runner.advance(1);
    EXPECT_FALSE(task.isRunning());
    EXPECT_EQ(ConfigUtil::ConfigRebornData().Find(1)->SpendGold, 900);
    EXPECT_EQ(source->syncLoads, 0);
}

TEST_F(ConfigUtilTest, NoTableNamesIsLoggedAndTablesStillDecodeOnFirstLookup) {
    preload();  // the folder is empty
    EXPECT_TRUE(log.contains("ConfigUtil--Init error,tableNames is empty!"));
    putTable(
        "ConfigStarAward_TableData",
        R"({"TableName":"ConfigStarAward_TableData","Datas":[{"Id":1,"StarCount":30,"Award":"Gold=50"}]})");
    EXPECT_EQ(ConfigUtil::ConfigStarAwardData().Find(1)->Award, "Gold=50");
}

TEST_F(ConfigUtilTest, FilesThatDoNotDecodeOrReadGiveEmptyTablesWithAnError) {
    const std::string good = encoded(kLevels);
    std::string flipped = good;
    flipped[200] = static_cast<char>(flipped[200] ^ 1);  // in the ciphertext
    std::string badSignature = good;
    badSignature[5] = static_cast<char>(badSignature[5] ^ 1);
    const FileEncoder::KeySet otherKeys = FileEncoder::GenerateKeys().value();
    struct Case {
        const char* name;
        std::string bytes;
        const char* logged;
    };
    const Case cases[] = {
        {"empty file", "", "原始数据为空!"},
        {"shorter than a signature", "abc", "解密数据失败,解密结果数据为空!"},
        {"ciphertext changed", flipped, "解密数据失败,解密结果数据为空!"},
        {"signature changed", badSignature, "解密数据失败,解密结果数据为空!"},
        {"plain JSON, never encoded", kLevels, "解密数据失败,解密结果数据为空!"},
        {"not JSON", encoded("{\"TableName\":"), "DeserializeObject error"},
        {"not an object", encoded("[1,2]"), "DeserializeObject error"},
        {"a column of the wrong type",
         encoded(R"({"TableName":"ConfigLevel_TableData","Datas":[{"Id":"1"}]})"), "DeserializeObject error"},
        {"a number beyond a 32-bit column",
         encoded(R"({"TableName":"ConfigLevel_TableData","Datas":[{"Id":4294967297}]})"),
         "DeserializeObject error"},
        {"rows not in an array", encoded(R"({"TableName":"ConfigLevel_TableData","Datas":{"Id":1}})"),
         "DeserializeObject error"},
        {"deep nesting",
         encoded("{\"TableName\":\"ConfigLevel_TableData\",\"Datas\":" + std::string(100000, '[') +
                 std::string(100000, ']') + "}"),
         "nests deeper than"},
    };
    for (const bool preloaded : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (preloaded ? ", preloaded" : ", on first lookup"));
            ConfigUtil::Reset();
            ConfigUtil::SetSource(std::make_shared<TableFolderSource>(folder.path()));
            log.clear();
            folder.put("ConfigLevel_TableData.bytes", c.bytes);
            if (preloaded) preload();
            EXPECT_EQ(ConfigUtil::StoredTable("ConfigLevel_TableData"), nullptr);
            EXPECT_TRUE(ConfigUtil::ConfigLevelData().Empty());
            EXPECT_TRUE(log.contains(c.logged));
            EXPECT_TRUE(log.contains("ConfigUtil: "));
        }
    }
    // A file signed with another key set is refused too.
    ConfigUtil::Reset();
    ConfigUtil::SetSource(std::make_shared<TableFolderSource>(folder.path()));
    ASSERT_TRUE(FileEncoder::SetPrivateKey(otherKeys.privateKeyXml).ok());
    putTable("ConfigLevel_TableData", kLevels);
    EXPECT_TRUE(ConfigUtil::ConfigLevelData().Empty());
}

TEST_F(ConfigUtilTest, TheFolderSourceReadsOnlyRegularTableFilesOfBoundedSize) {
    putTable("ConfigAudio_TableData",
             R"({"TableName":"ConfigAudio_TableData","Datas":[{"Id":"click","Value":"0.1"}]})");
    folder.put("notes.txt", "x");
    folder.put("ConfigAudio.bytes", "x");  // not a table's asset name
    std::filesystem::create_directory(folder.path() / "ConfigDir_TableData.bytes");
    ASSERT_EQ(::mkfifo((folder.path() / "ConfigFifo_TableData.bytes").c_str(), 0600), 0);
    std::filesystem::create_symlink("/etc/hostname", folder.path() / "ConfigLink_TableData.bytes");
    {
        std::ofstream big(folder.path() / "ConfigBig_TableData.bytes", std::ios::binary);
        big.seekp(static_cast<std::streamoff>(TableFolderSource::kMaxFileBytes));
        big.put('x');
    }
    TableFolderSource source(folder.path());
    for (const char* refused :
         {"ConfigDir_TableData", "ConfigFifo_TableData", "ConfigLink_TableData", "ConfigBig_TableData",
          "../ConfigAudio_TableData", "ConfigMissing_TableData"}) {
        SCOPED_TRACE(refused);
        log.clear();
        EXPECT_FALSE(source.LoadTableBytes(refused).has_value());
        EXPECT_TRUE(log.contains("TableFolderSource: "));
    }
    EXPECT_TRUE(source.LoadTableBytes("ConfigAudio_TableData").has_value());
    preload();  // refused entries are logged and skipped; the good table is stored
    EXPECT_NE(ConfigUtil::StoredTable("ConfigAudio_TableData"), nullptr);
    EXPECT_EQ(ConfigUtil::ConfigAudioData().Find("click")->Value, "0.1");
}

}  // namespace config_util_test
}  // namespace m3
