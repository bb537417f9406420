/*
 * Checks that the game finds the text of a level in whichever store it was shipped, and that a bad
 * asset gives no text and a log line naming its key. The fixture writes the files into a bundle or
 * into the built-in store, depending on the test parameter, and starts the resource manager on
 * them. The shipped levels are then read through the battle's text source, loaded into the engine
 * and compared with the level table.
 */
#include "battle/BattleLevelText.h"

#include "battle/BattleHelper.h"

#include "resources/tests/ResourceFixture.h"

#include "engine/core/EngineContext.h"
#include "engine/director/GameDirector.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace m3 {
namespace battle_level_text_test {

namespace fs = std::filesystem;

// The tests read the real assets of the source tree, so a change to the shipped levels or the
// table can fail them.
const fs::path kAssets = fs::path(M3_SOURCE_DIR) / "assets";

// The level rows of the shipped table, in file order.
std::vector<nlohmann::json> configLevelRows() {
    // A parse error or a missing "Datas" key throws, which fails the test instead of giving it an
    // empty table.
    const nlohmann::json table =
        nlohmann::json::parse(test::readAll(kAssets / "tables/ConfigLevel_TableData.json"));
    return table.at("Datas").get<std::vector<nlohmann::json>>();
}

// Where the game finds a level's text: the levels bundle (device builds) or the built-in store
// (the development host), as m3pack writes them.
enum class Store { Bundle, Builtin };
// GoogleTest finds this function by the namespace of Store and uses it to print the parameter in
// failure messages.
void PrintTo(Store store, std::ostream* out) {
    *out << (store == Store::Bundle ? "bundle" : "built-in store");
}

// The two stores share the test bodies; the parameter is read when the files are shipped.
class BattleLevelTextTest : public test::ResourceFixture, public ::testing::WithParamInterface<Store> {
protected:
    // The members are already built when this body runs, so the context's scope is active while
    // the configuration is read. EXPECT is used because GoogleTest's fatal assertions cannot be
    // used in a constructor.
    BattleLevelTextTest() {
        EXPECT_TRUE(context_.config().Cof_SetConfigData((kAssets / "engine/MatchThreeConfig.yaml").string()));
        BattleHelper::ClearLevelRuntimeCache();
    }
    // The body runs before the members are destroyed, so the director leaves its game while the
    // context is still in place.
    ~BattleLevelTextTest() override {
        BattleHelper::SetLevelTextSource({});
        BattleHelper::ClearLevelRuntimeCache();
        GameDirector::getInstance().exitGame();
    }

    // Ships the given files (path under assets/ and bytes) in the chosen store and starts the
    // resource manager on it.
    void shipAndStart(const std::vector<File>& files) {
        // A bundle takes all files as one archive. The built-in store takes them one by one under
        // a path without extension, so it also needs a map from asset name to path.
        if (GetParam() == Store::Bundle) {
            bundle({"levels.ab", files});
            ship();
            startManager(false);
            return;
        }
        nlohmann::json map = nlohmann::json::object();
        for (const File& f : files) {
            // Cuts at the last dot, so "levels/Level_3.tmpl.json" becomes "levels/Level_3.tmpl".
            const std::string path = f.path.substr(0, f.path.rfind('.'));
            builtin(path, f.path, kindOf(f.path), f.bytes);
            map[plat::assetNameOf(f.path)] = path;
        }
        // The map is shipped last because it must hold an entry for each file added in the loop.
        builtin("resorcesmap", "resorcesmap.json", "TextAsset", map.dump());
        ship();
        startManager(true);
    }

    EngineContext context_;
    EngineContext::Scope scope_{context_};
};

// Every row of the level table has its text, the engine loads it, and the level's star scores
// are the row's.
TEST_P(BattleLevelTextTest, EveryTableLevelLoadsThroughTheTextSourceWithTheTablesStarScores) {
    const std::vector<nlohmann::json> rows = configLevelRows();
    // Pins the number of rows, so an empty or shortened table cannot pass; it has to be raised
    // when levels are added.
    ASSERT_EQ(rows.size(), 60u);
    std::vector<File> files;
    for (const nlohmann::json& row : rows) {
        const std::string key = BattleHelper::GetLevelIdStr(row.at("Id").get<std::int32_t>());
        const fs::path file = kAssets / "levels" / (key + ".json");
        ASSERT_TRUE(fs::is_regular_file(file)) << file;
        files.push_back({"levels/" + key + ".json", test::readAll(file)});
    }
    shipAndStart(files);
    BattleHelper::SetLevelTextSource(BattleLevelText::Source());
    for (const nlohmann::json& row : rows) {
        const std::int32_t id = row.at("Id").get<std::int32_t>();
        SCOPED_TRACE(BattleHelper::GetLevelIdStr(id));
        const LevelRuntimeData* level = BattleHelper::GetLevelRuntimeData(id);
        ASSERT_NE(level, nullptr);
        // Having a text is not enough: the engine must accept it, and its own reason is printed if
        // it does not.
        const Result<> loaded = GameDirector::getInstance().loadLevelData(level->LevelJsonStr);
        EXPECT_TRUE(loaded.ok()) << (loaded.ok() ? std::string() : loaded.error());
        const nlohmann::json limit = nlohmann::json::parse(level->LevelJsonStr).at("missionLimit");
        // Entries 2 to 4 of "missionLimit" are the scores for one, two and three stars, which the
        // table repeats for the game's screens.
        EXPECT_EQ(limit.at(2), row.at("Score_star1"));
        EXPECT_EQ(limit.at(3), row.at("Score_star2"));
        EXPECT_EQ(limit.at(4), row.at("Score_star3"));
    }
}

// The source is called directly, without the level cache, so each row shows what the source itself
// returns and logs.
TEST_P(BattleLevelTextTest, AMissingEmptyOrNonTextAssetGivesNoneAndNamesTheKey) {
    shipAndStart({{"levels/Level_1.json", R"({"column": 9})"},
                  {"levels/Level_2.json", ""},
                  {"levels/Level_3.tmpl.json", test::templateText("Level_3")}});
    struct Case {
        const char* key;
        bool found;
        const char* logged;  // when not found
    };
    const Case cases[] = {
        {"Level_1", true, nullptr},
        {"Level_2", false, "Level_2 is empty"},
        {"Level_3", false, "Level_3 is not a text"},
        {"Level_4", false, "no level text Level_4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const std::optional<std::string> text = BattleLevelText::Source()(c.key);
        EXPECT_EQ(text.has_value(), c.found);
        if (c.found) {
            EXPECT_EQ(*text, R"({"column": 9})");
        } else {
            EXPECT_TRUE(logs.contains(c.logged)) << c.logged;
        }
    }
}

// Runs each test once per store and names the runs Bundle and Builtin.
INSTANTIATE_TEST_SUITE_P(Stores, BattleLevelTextTest, ::testing::Values(Store::Bundle, Store::Builtin),
                         [](const ::testing::TestParamInfo<Store>& info) {
                             return info.param == Store::Bundle ? std::string("Bundle")
                                                                : std::string("Builtin");
                         });

}  // namespace battle_level_text_test
}  // namespace m3
