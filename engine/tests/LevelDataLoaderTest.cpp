/*
 * Loads level texts into a board model and checks what arrives there, for the levels in
 * assets/levels, for broken files and for small levels written in place. Most tests build a text
 * with level() and elementRows(), pass it through load() or loadOk(), and read the result from
 * pool_ and the board globals in context_. A load replaces the level before it, and a refused one
 * must leave that level as it was; tests of refusal therefore first load a level with unusual
 * sizes and look for those sizes afterwards. The preview functions read a text into the caller's
 * map and leave the board model alone.
 */
#include "engine/level/LevelDataLoader.h"

#include "engine/board/MatchDataPool.h"
#include "engine/core/EngineContext.h"
#include "engine/core/MatchConfig.h"
#include "engine/items/ItemCurtain.h"
#include "engine/items/ItemPiecesCreate.h"
#include "engine/items/ItemTransmit.h"
#include "engine/items/ItemVine.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace m3 {
namespace level_data_loader_test {

namespace fs = std::filesystem;

// The root comes from a macro that the build must define, so the data files are found whatever
// directory the test is started from.
fs::path sourceDir() {
    return fs::path(M3_SOURCE_DIR);
}

// Binary mode hands the bytes to the loader unchanged, line ends included. A file that cannot be
// opened gives an empty string, which the loader refuses as an empty level text.
std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Directory iteration has no fixed order, so the paths are sorted to make runs and traces
// repeatable. Subdirectories are not entered, and a missing directory makes the iterator throw.
std::vector<fs::path> jsonFilesIn(const fs::path& dir) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// A 9 by 9 level with three colours (version 4; -1 leaves "eVersion" out), with the members of
// a JSON fragment added or replacing the defaults in place.
std::string level(const std::string& members = "", int version = 4) {
    // An ordered object keeps the keys in the order they were added, and assigning to a key that
    // exists replaces its value in place. The fragment "column": 7 thus gives eVersion 4, column
    // 7, row 9 and three colours, with each key appearing once.
    nlohmann::ordered_json text = nlohmann::ordered_json::object();
    if (version >= 0) text["eVersion"] = version;
    text["column"] = 9;
    text["row"] = 9;
    text["colorEnable"] = {1, 1, 1};
    // The fragment is wrapped in braces here, so callers pass bare members separated by commas and
    // without one at the end. A fragment that is not valid JSON throws here, in the test, before
    // the loader sees anything.
    const auto extra = nlohmann::ordered_json::parse("{" + members + "}");
    for (auto it = extra.begin(); it != extra.end(); ++it) text[it.key()] = it.value();
    return text.dump();
}

// Every cell of an "element" array empty but the given ones: {column, row} -> group list.
std::string elementRows(const std::map<std::pair<int, int>, std::string>& cells, int rows = 9,
                        int columns = 9) {
    // The map is keyed by column and then row, while the text is written row by row, so the first
    // list is row 0. The key {0, 8} with "1, 0" puts [1, 0] first in the ninth list. A key outside
    // the given size is never looked up and has no effect. The result is a fragment for level(),
    // without braces.
    std::string out = "\"element\": [";
    for (int r = 0; r < rows; ++r) {
        out += r ? ", [" : "[";
        for (int c = 0; c < columns; ++c) {
            const auto it = cells.find({c, r});
            out += (c ? ", " : "") + (it == cells.end() ? std::string("[]") : "[" + it->second + "]");
        }
        out += "]";
    }
    return out + "]";
}

std::int32_t registered(const MatchDataPool& pool, MyElement kind) {
    return pool.getElementCount(kind);
}

// Holds one engine context with its board model and loader for each test. load() returns the
// result for tests that expect a refusal; loadOk() is for levels that must load.
class LevelDataLoaderTest : public ::testing::Test {
protected:
    // The configuration is read before the board model and the loader are made, so both find it
    // complete. A failed read is reported with EXPECT because ASSERT cannot be used in a
    // constructor.
    LevelDataLoaderTest() : scope_(context_) {
        const Result<> read = context_.config().Cof_SetConfigData(
            (sourceDir() / "assets/engine/MatchThreeConfig.yaml").string());
        EXPECT_TRUE(read) << read.error();
        pool_ = std::make_unique<MatchDataPool>(context_);
        loader_ = std::make_unique<LevelDataLoader>(*pool_);
    }

    // As the director loads a level: fresh object ids, then the file.
    Result<> load(const std::string& text) {
        context_.uuidCreator().clearUUID();
        return loader_->loadLevelFromDataString(text);
    }
    // A failure ends this helper, not the test that called it. The level text is added to the
    // report, as most texts are put together at run time.
    void loadOk(const std::string& text) {
        const Result<> loaded = load(text);
        ASSERT_TRUE(loaded) << loaded.error() << "\n" << text;
    }

    MatchDataPool& pool() { return *pool_; }
    // Dereferences the stack without a check, so the cell must have one on the loaded board.
    MatchItem& stack(int column, int row) { return *pool_->getItemsAtColumnRow(column, row); }

    // The order matters: the scope is made from the context, the board model uses the context and
    // the loader uses the board model. Destruction runs the other way round, so each goes before
    // what it depends on.
    EngineContext context_;
    EngineContext::Scope scope_;
    std::unique_ptr<MatchDataPool> pool_;
    std::unique_ptr<LevelDataLoader> loader_;
};

// ---- The level corpus ----

struct CorpusFact {
    // A bare file name below assets/levels, which the test also matches against the names it finds
    // in that directory.
    const char* file;
    int columns;
    int rows;
    int colours;
    int version;
    MissionTypeEnum mission;  // one of its missions, with its target as the file gives it; None: none
    int target;
    MyElement element;  // one registered element kind, with its count
    int count;
};

using E = MyElement;
using M = MissionTypeEnum;

// One row for each level file; the corpus test fails for a file that has none. The target and the
// count are separate facts and need not agree: Level_19.json asks for 18 jam cells but starts with
// 4 jams. A target of 999 for chocolate or marshmallow asks for the whole board to be cleared.
const CorpusFact kCorpus[] = {
    {"Level_1.json", 9, 9, 4, 4, M::Mission_ColorA, 12, E::Ele_PiecesCreate, 9},
    {"Level_10.json", 9, 9, 5, 4, M::Mission_Ice, 29, E::Ele_Ice, 29},
    {"Level_11.json", 9, 9, 5, 4, M::Mission_Snow, 8, E::Ele_Snow, 8},
    {"Level_12.json", 9, 9, 5, 4, M::Mission_Snow, 12, E::Ele_Snow, 12},
    {"Level_13.json", 9, 9, 5, 4, M::Mission_Snow, 13, E::Ele_Ice, 21},
    {"Level_14.json", 9, 9, 5, 4, M::Mission_Ice, 24, E::Ele_Ice, 24},
    {"Level_15.json", 9, 9, 5, 4, M::Mission_Chocolate, 10, E::Ele_Chocolate, 10},
    {"Level_16.json", 9, 9, 5, 4, M::Mission_Chocolate, 14, E::Ele_Chocolate, 8},
    {"Level_17.json", 9, 9, 5, 4, M::Mission_BearInHoney, 3, E::Ele_Honey, 12},
    {"Level_18.json", 9, 9, 5, 4, M::Mission_ColorB, 30, E::Ele_Egg, 3},
    {"Level_19.json", 9, 9, 5, 4, M::Mission_Jam, 18, E::Ele_Jam, 4},
    {"Level_2.json", 9, 9, 4, 4, M::Mission_ColorA, 12, E::Ele_PiecesCreate, 9},
    {"Level_20.json", 9, 9, 5, 4, M::Mission_Ice, 23, E::Ele_Ice, 23},
    {"Level_21.json", 9, 9, 5, 4, M::Mission_WoodBox, 8, E::Ele_WoodBox, 4},
    {"Level_22.json", 9, 9, 5, 4, M::Mission_PoppingCandy, 10, E::Ele_PoppingCandy, 5},
    {"Level_23.json", 9, 9, 5, 4, M::Mission_HardStone, 7, E::Ele_HardStone, 7},
    {"Level_24.json", 9, 9, 5, 4, M::Mission_Lamp, 3, E::Ele_Lamp, 3},
    {"Level_25.json", 9, 9, 5, 4, M::Mission_Lamp, 2, E::Ele_Ice, 9},
    {"Level_26.json", 9, 9, 5, 4, M::Mission_ColorC, 30, E::Ele_Mushroom, 2},
    {"Level_27.json", 9, 9, 5, 4, M::Mission_Chocolate, 5, E::Ele_WhiteChoc, 5},
    {"Level_28.json", 9, 9, 5, 4, M::Mission_Mail, 10, E::Ele_MailBox, 3},
    {"Level_29.json", 9, 9, 5, 4, M::Mission_DogFood, 10, E::Ele_DogFood, 3},
    {"Level_3.json", 9, 9, 5, 4, M::Mission_ColorC, 18, E::Ele_PiecesCreate, 9},
    {"Level_30.json", 9, 9, 5, 4, M::Mission_Mail, 6, E::Ele_Ice, 18},
    {"Level_31.json", 9, 9, 5, 4, M::Mission_Cup, 4, E::Ele_CupHolder, 4},
    {"Level_32.json", 9, 9, 6, 4, M::Mission_ColourStone, 4, E::Ele_ColourStone, 4},
    {"Level_33.json", 9, 9, 5, 4, M::Mission_Butter, 6, E::Ele_Butter, 3},
    {"Level_34.json", 9, 9, 5, 4, M::Mission_CeramicTile, 10, E::Ele_CeramicTile, 10},
    {"Level_35.json", 9, 9, 5, 4, M::Mission_Bowling, 1, E::Ele_Bowling, 1},
    {"Level_36.json", 9, 9, 5, 4, M::Mission_FruitDish, 2, E::Ele_FruitDish, 2},
    {"Level_37.json", 9, 9, 5, 4, M::Mission_Marshmallow, 999, E::Ele_Marshmallow_Lump, 4},
    {"Level_38.json", 9, 9, 5, 4, M::Mission_IceCrusher, 2, E::Ele_IceCrusher, 2},
    {"Level_39.json", 9, 9, 5, 4, M::Mission_Cat, 2, E::Ele_CatNest, 2},
    {"Level_4.json", 9, 9, 5, 4, M::Mission_ColorA, 15, E::Ele_PiecesCreate, 9},
    {"Level_40.json", 9, 9, 5, 4, M::Mission_Cup, 2, E::Ele_Ice, 18},
    {"Level_41.json", 9, 9, 5, 4, M::Mission_SafeBox, 2, E::Ele_SafeBox, 2},
    {"Level_42.json", 9, 9, 5, 4, M::Mission_Potion, 2, E::Ele_Potion, 2},
    {"Level_43.json", 9, 9, 5, 4, M::Mission_ColorB, 30, E::Ele_JellyCake, 3},
    {"Level_44.json", 9, 9, 5, 4, M::Mission_ColorA, 35, E::Ele_BlackCandy, 7},
    {"Level_45.json", 9, 9, 5, 4, M::Mission_Ice, 5, E::Ele_Ice, 5},
    {"Level_46.json", 9, 9, 5, 4, M::Mission_Ice, 3, E::Ele_Ice, 3},
    {"Level_47.json", 9, 9, 5, 4, M::Mission_Ice, 7, E::Ele_Ice, 7},
    {"Level_48.json", 9, 9, 5, 4, M::Mission_ColorA, 25, E::Ele_RocketShell, 3},
    {"Level_49.json", 9, 9, 5, 4, M::Mission_ColorA, 35, E::Ele_PiecesCreate, 9},
    {"Level_5.json", 9, 9, 5, 4, M::Mission_ColorA, 18, E::Ele_PiecesCreate, 9},
    {"Level_50.json", 9, 9, 5, 4, M::Mission_Ice, 22, E::Ele_Ice, 22},
    {"Level_51.json", 9, 9, 5, 4, M::Mission_Ice, 8, E::Ele_Ice, 8},
    {"Level_52.json", 9, 9, 5, 4, M::Mission_Ice, 18, E::Ele_Ice, 18},
    {"Level_53.json", 9, 9, 5, 4, M::Mission_Lamp, 2, E::Ele_Snow, 13},
    {"Level_54.json", 9, 9, 5, 4, M::Mission_Mail, 4, E::Ele_MailBox, 1},
    {"Level_55.json", 9, 9, 5, 4, M::Mission_BearInHoney, 2, E::Ele_Ice, 9},
    {"Level_56.json", 9, 9, 5, 4, M::Mission_Cup, 2, E::Ele_ColourStone, 1},
    {"Level_57.json", 9, 9, 5, 4, M::Mission_Butter, 4, E::Ele_Ice, 18},
    {"Level_58.json", 9, 9, 5, 4, M::Mission_SafeBox, 1, E::Ele_SafeBox, 1},
    {"Level_59.json", 9, 9, 5, 4, M::Mission_Marshmallow, 999, E::Ele_Ice, 18},
    {"Level_6.json", 9, 9, 5, 4, M::Mission_Ice, 5, E::Ele_Ice, 5},
    {"Level_60.json", 9, 9, 5, 4, M::Mission_Ice, 18, E::Ele_Ice, 18},
    {"Level_7.json", 9, 9, 5, 4, M::Mission_Ice, 12, E::Ele_Ice, 12},
    {"Level_8.json", 9, 9, 5, 4, M::Mission_Ice, 24, E::Ele_Ice, 24},
    {"Level_9.json", 9, 9, 5, 4, M::Mission_Ice, 25, E::Ele_Ice, 25},
    {"balloon_colors.json", 9, 9, 5, 4, M::Mission_Balloon, 12, E::Ele_PiecesCreate, 9},
    {"coin_level.json", 9, 9, 4, 4, M::Mission_Coin, 1, E::Ele_Coin, 3},
    {"collect_pieces_holes.json", 9, 9, 4, 4, M::Mission_CollectA, 3, E::Ele_PiecesCreate, 9},
    {"collectables.json", 9, 9, 4, 4, M::Mission_CollectB, 2, E::Ele_CollectA, 1},
    {"curtains.json", 9, 9, 5, 4, M::Mission_ColorA, 25, E::Ele_Curtain, 2},
    {"effects_bomb.json", 9, 9, 4, 4, M::Mission_ColorC, 20, E::Ele_PiecesCreate, 9},
    {"effects_colour.json", 9, 9, 4, 4, M::Mission_ColorC, 20, E::Ele_PiecesCreate, 9},
    {"effects_fish.json", 9, 9, 4, 4, M::Mission_ColorC, 20, E::Ele_PiecesCreate, 9},
    {"effects_horizontal.json", 9, 9, 4, 4, M::Mission_ColorC, 20, E::Ele_PiecesCreate, 9},
    {"effects_pair_bomb_bomb.json", 9, 9, 4, 4, M::Mission_ColorC, 20, E::Ele_PiecesCreate, 9},
    {"effects_pair_bomb_colour.json", 9, 9, 4, 4, M::Mission_ColorC, 20, E::Ele_PiecesCreate, 9},
    {"effects_pair_colour_colour.json", 9, 9, 4, 4, M::Mission_ColorC, 20, E::Ele_PiecesCreate, 9},
    {"effects_pair_fish_bomb.json", 9, 9, 4, 4, M::Mission_ColorC, 20, E::Ele_PiecesCreate, 9},
    {"effects_pair_fish_colour.json", 9, 9, 4, 4, M::Mission_ColorC, 20, E::Ele_PiecesCreate, 9},
    {"effects_pair_fish_fish.json", 9, 9, 4, 4, M::Mission_ColorC, 20, E::Ele_PiecesCreate, 9},
    {"effects_pair_fish_horizontal.json", 9, 9, 4, 4, M::Mission_ColorC, 20, E::Ele_PiecesCreate, 9},
    {"effects_pair_fish_vertical.json", 9, 9, 4, 4, M::Mission_ColorC, 20, E::Ele_PiecesCreate, 9},
    {"effects_pair_horizontal_bomb.json", 9, 9, 4, 4, M::Mission_ColorC, 20, E::Ele_PiecesCreate, 9},
    {"effects_pair_horizontal_colour.json", 9, 9, 4, 4, M::Mission_ColorC, 20, E::Ele_PiecesCreate, 9},
    {"effects_pair_horizontal_horizontal.json", 9, 9, 4, 4, M::Mission_ColorC, 20, E::Ele_PiecesCreate, 9},
    {"effects_pair_vertical_bomb.json", 9, 9, 4, 4, M::Mission_ColorC, 20, E::Ele_PiecesCreate, 9},
    {"effects_pair_vertical_colour.json", 9, 9, 4, 4, M::Mission_ColorC, 20, E::Ele_PiecesCreate, 9},
    {"effects_pair_vertical_horizontal.json", 9, 9, 4, 4, M::Mission_ColorC, 20, E::Ele_PiecesCreate, 9},
    {"effects_pair_vertical_vertical.json", 9, 9, 4, 4, M::Mission_ColorC, 20, E::Ele_PiecesCreate, 9},
    {"effects_steps_won.json", 9, 9, 4, 4, M::Mission_None, 0, E::Ele_PiecesCreate, 9},  // no targets
    {"effects_vertical.json", 9, 9, 4, 4, M::Mission_ColorC, 20, E::Ele_PiecesCreate, 9},
    {"elem_bear_under_ice.json", 9, 9, 5, 4, M::Mission_BearBottomIce, 4, E::Ele_Ice, 45},
    {"elem_black_candy.json", 9, 9, 5, 4, M::Mission_ColorA, 40, E::Ele_BlackCandy, 10},
    {"elem_bowling.json", 9, 9, 5, 4, M::Mission_Bowling, 1, E::Ele_Bowling, 1},
    {"elem_cat.json", 9, 9, 5, 4, M::Mission_Cat, 3, E::Ele_CatNest, 6},
    {"elem_chocolate.json", 9, 9, 5, 4, M::Mission_Chocolate, 12, E::Ele_Chocolate, 5},
    {"elem_collection_creator.json", 9, 9, 5, 4, M::Mission_CollectA, 3, E::Ele_CollectionCreator, 1},
    {"elem_conveyor.json", 9, 9, 5, 4, M::Mission_Ice, 12, E::Ele_TransBoard, 12},
    {"elem_cup_holder.json", 9, 9, 5, 4, M::Mission_Cup, 7, E::Ele_CupHolder, 7},
    {"elem_curtain_colours.json", 9, 9, 5, 4, M::Mission_Ice, 18, E::Ele_Curtain, 3},
    {"elem_curtain_wide.json", 9, 9, 4, 4, M::Mission_ColorC, 20, E::Ele_Curtain, 1},
    {"elem_dog_food.json", 9, 9, 5, 4, M::Mission_DogFood, 12, E::Ele_DogFood, 3},
    {"elem_drill.json", 9, 9, 5, 4, M::Mission_ColorC, 30, E::Ele_Drill, 3},
    {"elem_egg.json", 9, 9, 5, 4, M::Mission_ColorB, 45, E::Ele_Egg, 3},
    {"elem_fence_fixed.json", 9, 9, 4, 4, M::Mission_Ice, 12, E::Ele_Fence, 14},
    {"elem_fence_sides.json", 9, 9, 5, 4, M::Mission_Ice, 21, E::Ele_Fence, 12},
    {"elem_fruit_dish.json", 9, 9, 5, 4, M::Mission_FruitDish, 2, E::Ele_FruitDish, 2},
    {"elem_gift.json", 9, 9, 5, 4, M::Mission_EffectBomb, 2, E::Ele_PiecesCreate, 9},
    {"elem_honey.json", 9, 9, 5, 4, M::Mission_BearInHoney, 5, E::Ele_Honey, 11},
    {"elem_ice.json", 9, 9, 5, 4, M::Mission_Ice, 13, E::Ele_Ice, 13},
    {"elem_ice_crusher.json", 9, 9, 5, 4, M::Mission_IceCrusher, 3, E::Ele_IceCrusher, 3},
    {"elem_jelly_bomb.json", 9, 9, 5, 4, M::Mission_ColorC, 30, E::Ele_JellyBomb, 2},
    {"elem_jelly_cake.json", 9, 9, 5, 4, M::Mission_ColorB, 30, E::Ele_JellyCake, 3},
    {"elem_lamp.json", 9, 9, 5, 4, M::Mission_Lamp, 5, E::Ele_Lamp, 5},
    {"elem_magic_box.json", 9, 9, 5, 4, M::Mission_Ice, 12, E::Ele_MagicBox, 2},
    {"elem_mail_box.json", 9, 9, 5, 4, M::Mission_Mail, 14, E::Ele_MailBox, 3},
    {"elem_marshmallow.json", 9, 9, 5, 4, M::Mission_Marshmallow, 999, E::Ele_Marshmallow_Lump, 7},
    {"elem_mixed_blocks_belts.json", 9, 9, 5, 4, M::Mission_FirstLevelFly, 3, E::Ele_Fly, 3},
    {"elem_mixed_strikes.json", 9, 9, 5, 4, M::Mission_Ice, 3, E::Ele_RocketShell, 2},
    {"elem_mushroom.json", 9, 9, 5, 4, M::Mission_ColorC, 40, E::Ele_Mushroom, 5},
    {"elem_passive_butter.json", 9, 9, 5, 4, M::Mission_Butter, 6, E::Ele_Butter, 3},
    {"elem_passive_ceramic_tile.json", 9, 9, 5, 4, M::Mission_CeramicTile, 10, E::Ele_CeramicTile, 10},
    {"elem_passive_collection_hole.json", 9, 9, 4, 4, M::Mission_CollectA, 4, E::Ele_RoadFinal, 9},
    {"elem_passive_colour_stone.json", 9, 9, 5, 4, M::Mission_ColourStone, 4, E::Ele_ColourStone, 4},
    {"elem_passive_double_box.json", 9, 9, 5, 4, M::Mission_ColorA, 40, E::Ele_PiecesCreate, 9},
    {"elem_passive_hard_stone.json", 9, 9, 5, 4, M::Mission_HardStone, 3, E::Ele_HardStone, 3},
    {"elem_passive_ice_box.json", 9, 9, 5, 4, M::Mission_Ice, 5, E::Ele_IceBox, 5},
    {"elem_passive_ice_brick.json", 9, 9, 5, 4, M::Mission_Ice, 4, E::Ele_IceBrick, 4},
    {"elem_passive_jam.json", 9, 9, 5, 4, M::Mission_Jam, 16, E::Ele_Jam, 4},
    {"elem_passive_magic_stone.json", 9, 9, 5, 4, M::Mission_Ice, 8, E::Ele_Ice, 8},
    {"elem_passive_popping_candy.json", 9, 9, 5, 4, M::Mission_PoppingCandy, 10, E::Ele_PoppingCandy, 5},
    {"elem_passive_vine.json", 9, 9, 5, 4, M::Mission_Ice, 7, E::Ele_Vine, 7},
    {"elem_passive_white_choc.json", 9, 9, 5, 4, M::Mission_Chocolate, 3, E::Ele_WhiteChoc, 3},
    {"elem_passive_wood_box.json", 9, 9, 5, 4, M::Mission_WoodBox, 8, E::Ele_WoodBox, 4},
    {"elem_portal_hidden.json", 9, 9, 5, 4, M::Mission_ColorD, 25, E::Ele_Transmit_Out, 8},
    {"elem_portal_shown.json", 9, 9, 5, 4, M::Mission_CollectA, 3, E::Ele_Transmit_In, 9},
    {"elem_potion.json", 9, 9, 5, 4, M::Mission_Potion, 2, E::Ele_Potion, 2},
    {"elem_rocket_shell.json", 9, 9, 5, 4, M::Mission_ColorA, 25, E::Ele_RocketShell, 4},
    {"elem_safe_box.json", 9, 9, 5, 4, M::Mission_SafeBox, 2, E::Ele_SafeBox, 2},
    {"elem_snow.json", 9, 9, 5, 4, M::Mission_Snow, 7, E::Ele_Snow, 7},
    {"elem_spawner_coin.json", 9, 9, 5, 4, M::Mission_Coin, 5, E::Ele_PiecesCreate, 9},
    {"elem_spawner_collect_chameleon.json", 9, 9, 5, 4, M::Mission_CollectB, 2, E::Ele_PiecesCreate, 9},
    {"elem_spawner_icebox_booster.json", 9, 9, 5, 4, M::Mission_EffectHorVer, 4, E::Ele_PiecesCreate, 9},
    {"elem_spawner_liquorice.json", 9, 9, 5, 4, M::Mission_Liquorice, 8, E::Ele_PiecesCreate, 9},
    {"elem_spawner_walnut.json", 9, 9, 5, 4, M::Mission_Walnut, 6, E::Ele_PiecesCreate, 9},
    {"elem_spreaders_and_blockers.json", 9, 9, 5, 4, M::Mission_Cup, 2, E::Ele_BlackCandy, 5},
    {"elements_assorted.json", 9, 9, 6, 4, M::Mission_ColorC, 30, E::Ele_TransBoard, 4},
    {"fences.json", 9, 9, 4, 4, M::Mission_ColorD, 20, E::Ele_Fence, 5},
    {"gravity_slants.json", 9, 9, 5, 4, M::Mission_ColorA, 25, E::Ele_PiecesCreate, 9},
    {"gravity_transmitters.json", 9, 9, 5, 4, M::Mission_ColorB, 25, E::Ele_Transmit_Out, 7},
    {"holes_and_roads.json", 9, 9, 4, 4, M::Mission_ColorB, 30, E::Ele_RoadFinal, 1},
    {"mission_balloon.json", 9, 9, 6, 4, M::Mission_Balloon, 10, E::Ele_PiecesCreate, 9},
    {"mission_bears.json", 9, 9, 6, 4, M::Mission_BearInHoney, 2, E::Ele_BearBottomIce, 2},
    {"mission_bowling_butter.json", 9, 9, 6, 4, M::Mission_Butter, 4, E::Ele_Bowling, 1},
    {"mission_cat_mail.json", 9, 9, 6, 4, M::Mission_Cat, 2, E::Ele_Cat, 2},
    {"mission_ceramic_dog_food.json", 9, 9, 6, 4, M::Mission_CeramicTile, 9, E::Ele_CeramicTile, 9},
    {"mission_chocolate_all.json", 9, 9, 6, 4, M::Mission_Chocolate, 999, E::Ele_WhiteChoc, 2},
    {"mission_colors.json", 9, 9, 6, 4, M::Mission_ColorF, 10, E::Ele_PiecesCreate, 9},
    {"mission_colour_stones.json", 9, 9, 6, 4, M::Mission_ColourStone, 4, E::Ele_ColourStone, 4},
    {"mission_dice.json", 9, 9, 6, 4, M::Mission_Dice, 3, E::Ele_PiecesCreate, 9},
    {"mission_effects_and_swaps.json", 9, 9, 6, 4, M::Mission_SwapFishBomb, 1, E::Ele_PiecesCreate, 9},
    {"mission_flies.json", 9, 9, 6, 4, M::Mission_SecondLevelFly, 2, E::Ele_Fly, 5},
    {"mission_ice_crusher.json", 9, 9, 6, 4, M::Mission_IceCrusher, 1, E::Ele_IceCrusher, 1},
    {"mission_ice_snow.json", 9, 9, 6, 4, M::Mission_Snow, 9, E::Ele_Ice, 9},
    {"mission_jade_rock.json", 9, 9, 6, 4, M::Mission_JadeRock, 2, E::Ele_JadeRock, 2},
    {"mission_jam.json", 9, 9, 6, 4, M::Mission_Jam, 20, E::Ele_Jam, 3},
    {"mission_lamp_fruit_dish.json", 9, 9, 6, 4, M::Mission_FruitDish, 1, E::Ele_FruitDish, 1},
    {"mission_liquorice_walnut.json", 9, 9, 6, 4, M::Mission_Walnut, 4, E::Ele_Liquorice, 3},
    {"mission_marshmallow_all.json", 9, 9, 6, 4, M::Mission_Marshmallow, 999, E::Ele_Marshmallow_Net, 2},
    {"mission_pearl_shells.json", 9, 9, 6, 4, M::Mission_Pearl, 3, E::Ele_Shell, 3},
    {"mission_popping_hard_stone.json", 9, 9, 6, 4, M::Mission_HardStone, 3, E::Ele_PoppingCandy, 4},
    {"mission_safe_box_potion.json", 9, 9, 6, 4, M::Mission_Potion, 1, E::Ele_SafeBox, 1},
    {"mission_wood_box_cups.json", 9, 9, 6, 4, M::Mission_Cup, 2, E::Ele_CupHolder, 2},
    {"mix_spreaders_blockers.json", 9, 9, 5, 4, M::Mission_Lamp, 2, E::Ele_IceCrusher, 1},
    {"oversize_focus.json", 9, 17, 5, 4, M::Mission_Ice, 27, E::Ele_Ice, 27},
    {"oversize_three_sections.json", 9, 25, 4, 4, M::Mission_Ice, 27, E::Ele_Ice, 27},
    {"plain_3colors.json", 9, 9, 3, 4, M::Mission_ColorA, 23, E::Ele_PiecesCreate, 9},
    {"plain_4colors.json", 9, 9, 4, 4, M::Mission_ColorA, 24, E::Ele_PiecesCreate, 9},
    {"plain_5colors.json", 9, 9, 5, 4, M::Mission_ColorA, 25, E::Ele_PiecesCreate, 9},
    {"plain_6colors.json", 9, 9, 6, 4, M::Mission_ColorA, 26, E::Ele_PiecesCreate, 9},
    {"preset_effect_pieces.json", 9, 9, 4, 4, M::Mission_EffectColor, 1, E::Ele_Waltnut, 1},
    {"skill_chocolate.json", 9, 9, 6, 4, M::Mission_Chocolate, 999, E::Ele_Chocolate, 3},
    {"skill_colour_stone.json", 9, 9, 6, 4, M::Mission_ColourStone, 4, E::Ele_ColourStone, 4},
    {"skill_create_effects.json", 9, 9, 5, 4, M::Mission_ColorA, 25, E::Ele_PiecesCreate, 9},
    {"skill_egg.json", 9, 9, 5, 4, M::Mission_ColorB, 45, E::Ele_Egg, 3},
    {"skill_fence.json", 9, 9, 5, 4, M::Mission_Ice, 21, E::Ele_Fence, 12},
    {"skill_hard_stone.json", 9, 9, 5, 4, M::Mission_HardStone, 5, E::Ele_HardStone, 5},
    {"skill_honey.json", 9, 9, 5, 4, M::Mission_BearInHoney, 5, E::Ele_Honey, 11},
    {"skill_ice_brick.json", 9, 9, 5, 4, M::Mission_Ice, 4, E::Ele_IceBrick, 4},
    {"skill_jam.json", 9, 9, 6, 4, M::Mission_Jam, 20, E::Ele_Jam, 3},
    {"skill_lamp.json", 9, 9, 5, 4, M::Mission_Lamp, 5, E::Ele_Lamp, 5},
    {"skill_mushroom.json", 9, 9, 5, 4, M::Mission_ColorC, 40, E::Ele_Mushroom, 5},
    {"skill_snow.json", 9, 9, 5, 4, M::Mission_Snow, 7, E::Ele_Snow, 7},
    {"skill_steal.json", 9, 9, 6, 4, M::Mission_ColorA, 10, E::Ele_PiecesCreate, 9},
    {"skill_swap_collection.json", 9, 9, 4, 4, M::Mission_CollectA, 3, E::Ele_CollectA, 1},
    {"skill_vine.json", 9, 9, 5, 4, M::Mission_ColorA, 25, E::Ele_PiecesCreate, 9},
    {"spawn_rules_and_drops.json", 9, 9, 5, 4, M::Mission_EffectBomb, 3, E::Ele_PiecesCreate, 9},
    {"time_limit.json", 9, 9, 4, 4, M::Mission_ColorB, 40, E::Ele_PiecesCreate, 9},
    {"transmitters.json", 9, 9, 4, 4, M::Mission_ColorC, 25, E::Ele_Transmit_Out, 9},
    {"version_0_old_spawn_keys.json", 9, 9, 4, 0, M::Mission_Liquorice, 6, E::Ele_PiecesCreate, 9},
    {"version_1_old_spawners.json", 9, 9, 4, 1, M::Mission_ColorB, 20, E::Ele_PiecesCreate, 9},
    {"version_2_liquorice.json", 9, 9, 4, 2, M::Mission_Liquorice, 5, E::Ele_PiecesCreate, 9},
    {"version_3_new_spawn_keys.json", 9, 9, 4, 3, M::Mission_Walnut, 4, E::Ele_Vine, 1},
    {"version_4_vine_options.json", 9, 9, 4, 4, M::Mission_ColorB, 20, E::Ele_Vine, 3},
};

// Compares the directory and the table both ways: a file without a row fails in the first loop, a
// row without a file in the second. Adding a level therefore needs a row in kCorpus, and removing
// one means dropping its row.
TEST_F(LevelDataLoaderTest, EveryCorpusLevelLoadsWithItsFacts) {
    const std::vector<fs::path> files = jsonFilesIn(sourceDir() / "assets/levels");
    std::set<std::string> described;
    for (const CorpusFact& fact : kCorpus) described.insert(fact.file);
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        EXPECT_TRUE(described.count(file.filename().string())) << "a level without facts in kCorpus";
    }
    for (const CorpusFact& fact : kCorpus) {
        SCOPED_TRACE(fact.file);
        const fs::path path = sourceDir() / "assets/levels" / fact.file;
        ASSERT_TRUE(fs::exists(path));
        loadOk(readText(path));
        // A reference to the live globals, taken after the load of this round.
        const BoardGlobals& g = context_.boardGlobals();
        EXPECT_EQ(g.TotalNumColumns, fact.columns);
        EXPECT_EQ(g.TotalNumRows, fact.rows);
        EXPECT_EQ(g.S_TotalColor, fact.colours);
        EXPECT_EQ(loader_->dataVersion, fact.version);
        if (fact.mission == M::Mission_None) {
            EXPECT_TRUE(pool().missionTargetList.empty());  // won on score alone
        } else {
            // Checked before the lookup below, so a missing mission ends the test with its file
            // name in the trace. The target is compared before the game starts, as the file gives
            // it.
            ASSERT_TRUE(pool().missionTargetList.contains(fact.mission));
            EXPECT_EQ(pool().missionTargetList.at(fact.mission), fact.target);
        }
        // Counted straight after the load, before the start steps below, so the number describes
        // the file and not a board already in play.
        EXPECT_EQ(registered(pool(), fact.element), fact.count);
        // Every loaded level can start.
        pool().preHandleDataAfterLevelDataLoaded();
        const Result<> started = pool().initGameStart();
        EXPECT_TRUE(started) << (started ? "" : started.error());
    }
}

// Reads the files one after another into the same fixture; each load replaces the level before it,
// so nothing found below can come from an earlier file.
TEST_F(LevelDataLoaderTest, CorpusLevelsShowTheirVersionDependentKeys) {
    const auto loadFile = [&](const char* name) { loadOk(readText(sourceDir() / "assets/levels" / name)); };
    using D = DropElementTypeEnum;

    loadFile("version_0_old_spawn_keys.json");  // old keys read, newer ones ignored, spawners of level 15
    ASSERT_TRUE(pool().elementDropControlInfoMap.contains(D::DropElementType_Walnut));
    EXPECT_EQ(pool().elementDropControlInfoMap.at(D::DropElementType_Walnut).minNumOnChessboard, 3);
    EXPECT_EQ(pool().elementDropControlInfoMap.at(D::DropElementType_Liquorice).minNumOnChessboard, 2);
    EXPECT_EQ(stack(4, 8).getFixedTypeItem(E::Ele_PiecesCreate)->ItemLevel(), 15);

    loadFile("version_2_liquorice.json");  // "liqMinCount" is not read before version 3
    EXPECT_EQ(pool().elementDropControlInfoMap.at(D::DropElementType_Liquorice).minNumOnChessboard, 3);
    // From version 2 on a spawner keeps the level written in the file, here 5, where the version-0
    // file above gave 15.
    EXPECT_EQ(stack(4, 8).getFixedTypeItem(E::Ele_PiecesCreate)->ItemLevel(), 5);

    loadFile("version_3_new_spawn_keys.json");  // "PO_MinNum" is not read from version 3
    EXPECT_EQ(pool().elementDropControlInfoMap.at(D::DropElementType_Liquorice).minNumOnChessboard, 2);
    // The newer keys give a weight for each ice box level: 30 for level 1 and 70 for level 2.
    EXPECT_EQ(pool().elementDropControlInfoMap.at(D::DropElementType_IceBox).defaultExitData.levelProbability,
              (std::vector<std::pair<std::int32_t, std::int32_t>>{{1, 30}, {2, 70}}));
    EXPECT_NE(stack(3, 3).getFixedTypeItem(E::Ele_Ice), nullptr);  // the vine took no option

    loadFile("version_4_vine_options.json");
    // The cast gives null for a missing item as well as for one of another class, so the one
    // assertion below covers both.
    const auto* vine = dynamic_cast<const ItemVine*>(stack(5, 3).getFixedTypeItem(E::Ele_Vine));
    ASSERT_NE(vine, nullptr);
    EXPECT_TRUE(vine->DirectionLeft);
    EXPECT_NE(stack(5, 5).getFixedTypeItem(E::Ele_Ice), nullptr);  // after the vine's option
}

// ---- All or nothing ----

TEST_F(LevelDataLoaderTest, EmptyNullOrBrokenTextIsRefusedAndLoadsNothing) {
    // A size of 7 by 10 and a target of 5 differ from the default 9 by 9 without missions, so any
    // part of a refused text that got through would show.
    loadOk(level(R"("column": 7, "row": 10, "mission": [1, 5])"));
    const struct {
        const char* text;
        const char* error;
    } kCases[] = {
        {"", "the level text is empty"},
        {" \n\t ", "the level text is empty"},
        {"null", "the level is null"},
        {"[1, 2]", "the level is an array, not an object"},
        {"42", "the level is an integer, not an object"},
        {"\"level\"", "the level is a string, not an object"},
        {"{", "not valid JSON"},
        {"{\"column\": 9,}", "not valid JSON"},
        {"{\"column\": 9} trailing", "not valid JSON"},
        {"\xff\xfe{}", "not valid JSON"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        // load() clears the object ids before the loader is called, also when the text is then
        // refused; what must survive is the board data checked below.
        const Result<> loaded = load(c.text);
        ASSERT_FALSE(loaded);
        // The table holds pieces of the messages, so a broken text may carry more detail after
        // "not valid JSON", such as a position.
        EXPECT_NE(loaded.error().find(c.error), std::string::npos) << loaded.error();
        EXPECT_EQ(context_.boardGlobals().TotalNumColumns, 7);
        EXPECT_EQ(context_.boardGlobals().TotalNumRows, 10);
        EXPECT_EQ(pool().missionTargetList.at(M::Mission_ColorA), 5);
    }
}

// One file per check of the loader; its "_expect" key holds a piece of the error.
TEST_F(LevelDataLoaderTest, EveryMalformedLevelIsRefusedAndLeavesTheLoadedLevelAlone) {
    loadOk(level(R"("column": 7, "row": 10, "mission": [2, 6], "transmit": [[1, 5, 1, 2]])"));
    // Kept for comparison, as the centre must not move when a level is refused.
    const MatchVec2 center = pool().CenterPos;
    const std::vector<fs::path> files = jsonFilesIn(sourceDir() / "engine/tests/data/bad_levels");
    // An empty or half-empty directory would let the loop below pass without testing much, so a
    // lower bound on the number of files comes first.
    ASSERT_GE(files.size(), 60u);
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        const std::string text = readText(file);
        // Parsed without exceptions and with comments allowed, separately from the loader under
        // test. A file that has no "_expect" key gives "?", which the error text would then have
        // to contain.
        const std::string expect = nlohmann::json::parse(text, nullptr, false, true).value("_expect", "?");
        const Result<> loaded = load(text);
        ASSERT_FALSE(loaded);
        EXPECT_NE(loaded.error().find(expect), std::string::npos) << loaded.error();
        // The error must stay on one line, whatever piece of the file it quotes.
        EXPECT_EQ(loaded.error().find('\n'), std::string::npos);
        const BoardGlobals& g = context_.boardGlobals();
        EXPECT_EQ(g.TotalNumColumns, 7);
        EXPECT_EQ(g.TotalNumRows, 10);
        EXPECT_EQ(g.S_TotalColor, 3);
        // One mission and one transmitter entrance, as the level loaded at the top has them;
        // entries of a refused file would raise these numbers or replace them.
        EXPECT_EQ(pool().missionTargetList.size(), 1u);
        EXPECT_EQ(registered(pool(), E::Ele_Transmit_In), 1);
        EXPECT_EQ(pool().CenterPos.X(), center.X());
    }
}

// Every cut of a real level is a broken text: refused, nothing loaded, no crash.
TEST_F(LevelDataLoaderTest, TruncatedLevelsAreRefused) {
    for (const fs::path& file : jsonFilesIn(sourceDir() / "assets/levels")) {
        SCOPED_TRACE(file.filename().string());
        const std::string text = readText(file);
        // The last character that is not white space. The cuts stop before it, so each piece lacks
        // at least the end of the level; a cut that removed nothing but trailing white space would
        // still load.
        const std::size_t end = text.find_last_not_of(" \t\r\n");
        // Tries the lengths 0, 13, 26 and so on. The first is the empty text.
        for (std::size_t cut = 0; cut < end; cut += 13) {
            const Result<> loaded = load(text.substr(0, cut));
            EXPECT_FALSE(loaded) << "cut at " << cut;
        }
    }
}

// Each number of a real level swapped for another value: the level loads, or it is refused
// with a one-line error and nothing of it is loaded. Never a crash.
TEST_F(LevelDataLoaderTest, MutatedLevelsLoadWholeOrNotAtAll) {
    const char* const kReplacements[] = {"\"7\"", "true", "null", "-1", "2147483648",
                                         "1e40",  "33",   "0.5",  "[]", "{}"};
    int refused = 0;
    for (const fs::path& file : jsonFilesIn(sourceDir() / "assets/levels")) {
        SCOPED_TRACE(file.filename().string());
        const std::string text = readText(file);
        std::vector<std::pair<std::size_t, std::size_t>> numbers;  // (start, length)
        // Scans the raw text without knowing about strings or decimals. A digit inside a key such
        // as "walPro_1" counts as a number too, 0.5 gives two numbers, and a lone minus sign
        // counts as one of length 1. Replacing such a part may break the JSON itself, which is one
        // more way to be refused.
        for (std::size_t i = 0; i < text.size();) {
            if (std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == '-') {
                std::size_t j = i + 1;
                while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) ++j;
                numbers.emplace_back(i, j - i);
                i = j;
            } else {
                ++i;
            }
        }
        // Takes each seventh number, and the replacement by its index modulo 10. As 7 and 10 share
        // no factor, the samples go through all ten values, in the order 0, 7, 4, 1, 8, 5, 2, 9,
        // 6, 3, before one comes back.
        for (std::size_t n = 0; n < numbers.size(); n += 7) {
            const auto [start, length] = numbers[n];
            const char* replacement = kReplacements[n % std::size(kReplacements)];
            const std::string mutated = text.substr(0, start) + replacement + text.substr(start + length);
            // Loaded anew for each mutation, because one that was accepted has replaced the board.
            // The 5 by 6 size is what a refusal must leave behind.
            loadOk(level(R"("column": 5, "row": 6)"));
            const Result<> loaded = load(mutated);
            // An accepted mutation must also be playable: the start steps run on it, and a level
            // that loads but cannot start fails the test.
            if (loaded) {
                pool().preHandleDataAfterLevelDataLoaded();
                EXPECT_TRUE(pool().initGameStart());
                continue;
            }
            ++refused;
            EXPECT_FALSE(loaded.error().empty());
            EXPECT_EQ(loaded.error().find('\n'), std::string::npos);
            EXPECT_EQ(context_.boardGlobals().TotalNumColumns, 5);
            EXPECT_EQ(context_.boardGlobals().TotalNumRows, 6);
        }
    }
    // Makes sure that the checks for a refused level ran at least once.
    EXPECT_GT(refused, 0);
}

// Loading in two steps: staging reads the text into a board model of its own, and committing makes
// that the live one. Between the two the live board still shows 7 columns and no missions,
// although the staged level has 5 columns and a mission.
TEST_F(LevelDataLoaderTest, StagingChangesNothingLiveUntilCommitted) {
    loadOk(level(R"("column": 7, "row": 10)"));
    pool().CenterPos = MatchVec2(3.0f, -4.0f);
    Result<std::unique_ptr<MatchDataPool>> staged =
        loader_->stageLevelFromDataString(level(R"("column": 5, "row": 6, "mission": [3, 9])"));
    ASSERT_TRUE(staged) << staged.error();
    EXPECT_EQ(context_.boardGlobals().TotalNumColumns, 7);
    EXPECT_TRUE(pool().missionTargetList.empty());
    // The staged model is handed over by move, so the caller no longer owns it afterwards.
    loader_->commitStagedLevel(std::move(staged).value());
    EXPECT_EQ(context_.boardGlobals().TotalNumColumns, 5);
    EXPECT_EQ(context_.boardGlobals().TotalNumRows, 6);
    EXPECT_FALSE(pool().isStaging());
    EXPECT_EQ(pool().missionTargetList.at(M::Mission_ColorC), 9);
    EXPECT_EQ(pool().CenterPos.X(), 3.0f);  // the battle screen's centre survives the load
    EXPECT_EQ(pool().CenterPos.Y(), -4.0f);
}

// The second file names no version and must count as version 0, not keep the 4 of the load before
// it. The spawner shows that the version is used as well as stored: level 0 in the file becomes
// 15.
TEST_F(LevelDataLoaderTest, EachLoadReadsItsOwnVersion) {
    loadOk(level("", 4));
    EXPECT_EQ(loader_->dataVersion, 4);
    loadOk(level(elementRows({{{0, 8}, "1, 0"}}), -1));  // no "eVersion": version 0
    EXPECT_EQ(loader_->dataVersion, 0);
    EXPECT_EQ(stack(0, 8).getFixedTypeItem(E::Ele_PiecesCreate)->ItemLevel(), 15);
}

// ---- Sizes and numbers ----

TEST_F(LevelDataLoaderTest, SizesAreReadAndAWholeFractionalFormCounts) {
    // A number written with a fraction or an exponent is accepted when its value is whole: 8.0
    // reads as 8 and 9e0 as 9. The table also holds a board of one column and one of 32 rows.
    const struct {
        const char* members;
        int columns;
        int rows;
    } kCases[] = {
        {R"("column": 7, "row": 10)", 7, 10},
        {R"("column": 1, "row": 32)", 1, 32},
        {R"("column": 8.0, "row": 9e0)", 8, 9},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.members);
        // Written without level(), so the text holds just the colours and the sizes under test.
        loadOk(std::string("{\"colorEnable\": [1, 1, 1], ") + c.members + "}");
        EXPECT_EQ(context_.boardGlobals().TotalNumColumns, c.columns);
        EXPECT_EQ(context_.boardGlobals().TotalNumRows, c.rows);
        // The ends are the last index and not the size: 7 columns end at 6, and 10 rows end the
        // match zone at 9.
        EXPECT_EQ(context_.boardGlobals().S_EndColumn, c.columns - 1);
        EXPECT_EQ(context_.boardGlobals().MZ_EndRow, c.rows - 1);
    }
}

// A count is a whole number: a fraction is refused with its key, never rounded to a count.
TEST_F(LevelDataLoaderTest, AFractionWhereACountIsAskedIsRefusedWithItsKey) {
    // For a value inside a list the error names the key and the position, counted from 0: the 5.5
    // in [1, 5.5] is "mission"[1]. The value 0.999 is refused too, so nearness to a whole number
    // does not help.
    const struct {
        const char* members;
        const char* error;
    } kCases[] = {
        {R"("column": 8.9)", "\"column\": expected an integer, found the fraction 8.9"},
        {R"("row": 0.5)", "\"row\": expected an integer, found the fraction 0.5"},
        {R"("eggNum": -2.7)", "\"eggNum\": expected an integer, found the fraction -2.7"},
        {R"("magicboxMatchNum": 3.9)", "\"magicboxMatchNum\": expected an integer"},
        {R"("mission": [1, 5.5])", "\"mission\"[1]: expected an integer, found the fraction 5.5"},
        {R"("missionLimit": [0, 20.25, 1, 2, 3])", "\"missionLimit\"[1]: expected an integer"},
        {R"("colorEnable": [1, 1, 0.999])", "\"colorEnable\"[2]: expected an integer"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.members);
        // Each round starts again from a 5 by 6 level, so the sizes checked at the end show that
        // this very refusal loaded nothing.
        loadOk(level(R"("column": 5, "row": 6)"));
        const Result<> loaded = load(level(c.members));
        ASSERT_FALSE(loaded);
        EXPECT_NE(loaded.error().find(c.error), std::string::npos) << loaded.error();
        EXPECT_EQ(context_.boardGlobals().TotalNumColumns, 5);
        EXPECT_EQ(context_.boardGlobals().TotalNumRows, 6);
    }
}

TEST_F(LevelDataLoaderTest, ALevelWithoutSizesIsNineByNine) {
    // A smaller level goes first, so that sizes left over from it would show in place of the
    // default of nine.
    loadOk(level(R"("column": 5, "row": 6)"));
    loadOk(R"({"colorEnable": [1, 1, 1]})");
    EXPECT_EQ(context_.boardGlobals().TotalNumColumns, 9);
    EXPECT_EQ(context_.boardGlobals().TotalNumRows, 9);
}

// ---- Colours and preset pieces ----

TEST_F(LevelDataLoaderTest, ColorEnableSetsColoursInTheColourOrder) {
    // The position in the list picks the colour, and the seventh place stands for the balloon. A
    // colour is enabled by the value 1; the 2 in the last case leaves B off. A list shorter than
    // the colours leaves the rest off.
    const struct {
        const char* list;
        std::vector<PiecesType> enabled;
    } kCases[] = {
        {"[1, 1, 1, 1, 0, 0, 1]",
         {PiecesType::PiecesType_A, PiecesType::PiecesType_B, PiecesType::PiecesType_C,
          PiecesType::PiecesType_D, PiecesType::PiecesType_Balloon}},
        {"[1, 1, 1]", {PiecesType::PiecesType_A, PiecesType::PiecesType_B, PiecesType::PiecesType_C}},
        {"[0, 2, 1, 1, 1]", {PiecesType::PiecesType_C, PiecesType::PiecesType_D, PiecesType::PiecesType_E}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.list);
        loadOk(std::string("{\"colorEnable\": ") + c.list + "}");
        std::vector<PiecesType> enabled;
        for (const auto& [type, on] : pool().normalPiecesTypeEnable) {
            if (on) enabled.push_back(type);
        }
        EXPECT_EQ(enabled, c.enabled);
        // The balloon counts as a colour here, so the first case has a total of 5.
        EXPECT_EQ(context_.boardGlobals().S_TotalColor, static_cast<int>(c.enabled.size()));
    }
}

TEST_F(LevelDataLoaderTest, ColorGroupsMakeLevelledDiceAndPlainPieces) {
    // Row 0: liquorice [10, 0], walnut [11, 3], colour-A dice [1, 8, 2], generator cell [0, 0], B [2, 0];
    // row 2: two collectables A, one B, counted under their collect missions.
    loadOk(level(R"("color": [[10, 0, 11, 3, 1, 8, 2, 0, 0, 2, 0], [], [8, 0, 8, 0, 9, 0]],
                    "mission": [7, 5, 8, 5])"));
    // Groups have different lengths: the dice takes a third number for its level, so [1, 8, 2]
    // fills column 2 and the next group starts column 3. Columns count groups and not numbers.
    // Liquorice written with 0 comes out at level 1.
    const struct {
        int column;
        PiecesType type;
        PiecesEffectType effect;
        int level;
    } kPieces[] = {
        {0, PiecesType::PiecesType_Liquorice, PiecesEffectType::PiecesEffect_None, 1},
        {1, PiecesType::PiecesType_Walnut, PiecesEffectType::PiecesEffect_None, 3},
        {2, PiecesType::PiecesType_A, PiecesEffectType::PiecesEffect_Dice, 2},
        {4, PiecesType::PiecesType_B, PiecesEffectType::PiecesEffect_None, 0},
    };
    for (const auto& p : kPieces) {
        SCOPED_TRACE(p.column);
        const Pieces* pieces = pool().getPiecesWithPos(p.column, 0);
        ASSERT_NE(pieces, nullptr);
        EXPECT_EQ(pieces->PiecesType, p.type);
        EXPECT_EQ(pieces->EffectType(), p.effect);
        // A level of 0 in the table means that the level is not compared.
        if (p.level > 0) {
            EXPECT_EQ(pieces->ItemLevel(), p.level);
        }
    }
    // The group [0, 0] leaves its cell to be filled later: it has no piece and is missing from the
    // list of set cells below, yet it uses up column 3, so B lands in column 4.
    EXPECT_EQ(pool().getPiecesWithPos(3, 0), nullptr);
    const auto& set = pool().recordWellSetPiecesPosList;
    EXPECT_EQ(set, (std::vector<CoordinateInt>{{0, 0}, {1, 0}, {2, 0}, {4, 0}, {0, 2}, {1, 2}, {2, 2}}));
    EXPECT_EQ(pool().collectCurrentList.at(M::Mission_CollectA), 2);
    EXPECT_EQ(pool().collectCurrentList.at(M::Mission_CollectB), 1);
}

// The counter of a collect mission exists when the level targets that mission, not because
// collectables lie on the board. With [7, 4] the two A pieces are counted, while the B piece is
// placed without getting an entry.
TEST_F(LevelDataLoaderTest, CollectablesCountOnlyUnderATargetedCollectMission) {
    // Two collectables A and one B on row 0, whatever the missions.
    const char* kPieces = R"("color": [[8, 0, 8, 0, 9, 0, 1, 0]])";
    const struct {
        const char* missions;
        int countA;  // -1: no entry
        int countB;
    } kCases[] = {
        {R"(, "mission": [7, 4, 8, 2])", 2, 1},
        {R"(, "mission": [7, 4])", 2, -1},
        {R"(, "mission": [8, 3, 1, 10])", -1, 1},
        {R"(, "mission": [1, 10])", -1, -1},
        {"", -1, -1},
        {R"(, "mission": [0, 5])", -1, -1},  // a level naming Mission_None
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.missions);
        loadOk(level(std::string(kPieces) + c.missions));
        const auto& counts = pool().collectCurrentList;
        // A missing entry is turned into -1, so a mission without a counter can be told from a
        // counter that stands at 0.
        EXPECT_EQ(counts.contains(M::Mission_CollectA) ? counts.at(M::Mission_CollectA) : -1, c.countA);
        EXPECT_EQ(counts.contains(M::Mission_CollectB) ? counts.at(M::Mission_CollectB) : -1, c.countB);
        EXPECT_FALSE(counts.contains(M::Mission_None));
        // Adds up the expected entries as 0 or 1 each, so an extra mission in the map fails even
        // if the two counters are right. For 2 and -1 the size must be 1.
        EXPECT_EQ(counts.size(), static_cast<std::size_t>((c.countA >= 0) + (c.countB >= 0)));
        // The pieces are on the board either way.
        ASSERT_NE(pool().getPiecesWithPos(0, 0), nullptr);
        EXPECT_EQ(pool().getPiecesWithPos(0, 0)->PiecesType, PiecesType::PiecesType_CollectA);
        ASSERT_NE(pool().getPiecesWithPos(2, 0), nullptr);
        EXPECT_EQ(pool().getPiecesWithPos(2, 0)->PiecesType, PiecesType::PiecesType_CollectB);
    }
}

TEST_F(LevelDataLoaderTest, ColourlessSpecialPiecesFollowTheEffectWithColorOption) {
    // [0, 4] bomb, [0, 5] colour bomb, [0, 6] chameleon, [0, 8, 3] dice of level 3.
    const std::string text = level(R"("color": [[0, 4, 0, 5, 0, 6, 0, 8, 3]])");
    // With option 1 the bomb, the chameleon and the dice are recorded for later and their cells
    // stay empty for now. The colour bomb needs no colour and is placed at once, so three of the
    // four groups are in the list.
    context_.config().Cof_EffectWithColor = 1;
    loadOk(text);
    // Asserted, as the entries are read by index below.
    ASSERT_EQ(pool().recordAddEffectList.size(), 3u);
    EXPECT_EQ(pool().recordAddEffectList[0].effectType, PiecesEffectType::PiecesEffect_Bomb);
    EXPECT_EQ(pool().recordAddEffectList[0].column, 0);
    EXPECT_EQ(pool().recordAddEffectList[1].effectType, PiecesEffectType::PiecesEffect_Chameleon);
    EXPECT_EQ(pool().recordAddEffectList[2].effectType, PiecesEffectType::PiecesEffect_Dice);
    EXPECT_EQ(pool().recordAddEffectList[2].level, 3);
    EXPECT_EQ(pool().getPiecesWithPos(0, 0), nullptr);
    ASSERT_NE(pool().getPiecesWithPos(1, 0), nullptr);  // the colour bomb is made at once
    EXPECT_EQ(pool().getPiecesWithPos(1, 0)->EffectType(), PiecesEffectType::PiecesEffect_Color);

    // With option 2 the bomb is made without a colour, which leaves the chameleon and the dice in
    // the list. The list of set cells has all four positions, made or only recorded.
    context_.config().Cof_EffectWithColor = 2;
    loadOk(text);
    ASSERT_NE(pool().getPiecesWithPos(0, 0), nullptr);  // the colourless bomb is made at once
    EXPECT_EQ(pool().getPiecesWithPos(0, 0)->EffectType(), PiecesEffectType::PiecesEffect_Bomb);
    EXPECT_EQ(pool().recordAddEffectList.size(), 2u);
    EXPECT_EQ(pool().recordWellSetPiecesPosList.size(), 4u);
}

TEST_F(LevelDataLoaderTest, ColorProbabilityRowsSortLargestFirstMoveFirst) {
    // Rows are ordered by their first number, from the largest down: 10, 10, 5, 0. The two rows
    // with 10 come out in file order here, and rows of different lengths may stand side by side.
    loadOk(level(R"("colorProbability": [[0, 1, 1, 1], [10, 2], [5, 3, 3], [10, 4, 4, 4, 4, 4, 4, 4]])"));
    EXPECT_EQ(pool().colorProbabilityList, (std::vector<std::vector<std::int32_t>>{
                                               {10, 2}, {10, 4, 4, 4, 4, 4, 4, 4}, {5, 3, 3}, {0, 1, 1, 1}}));
}

// ---- Elements ----

TEST_F(LevelDataLoaderTest, ElementOptionCountsDependOnTheCodeAndVersion) {
    // The count tells how many numbers follow the code and the level of a group. A conveyor cell
    // with 2 options is therefore four numbers long, and a drill with 4 is six. The vine is the
    // one code in this table whose count changes with the version: 0 in version 3, 1 from version
    // 4 on.
    const struct {
        MyElement code;
        int version;
        int count;
    } kCases[] = {
        {E::Ele_ColourStone, 4, 1}, {E::Ele_BearBottomIce, 0, 1}, {E::Ele_MagicStone, 4, 1},
        {E::Ele_RocketShell, 4, 1}, {E::Ele_RoadLine, 2, 1},      {E::Ele_Fence, 4, 1},
        {E::Ele_CatNest, 4, 1},     {E::Ele_CupHolder, 4, 1},     {E::Ele_IceCrusher, 4, 1},
        {E::Ele_Vine, 3, 0},        {E::Ele_Vine, 4, 1},          {E::Ele_Vine, 9, 1},
        {E::Ele_TransBoard, 4, 2},  {E::Ele_Potion, 4, 4},        {E::Ele_Drill, 1, 4},
        {E::Ele_Ice, 4, 0},         {E::Ele_PiecesCreate, 4, 0},  {E::Ele_JellyCake, 4, 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(static_cast<int>(c.code));
        EXPECT_EQ(
            LevelDataLoader::getElementOptionPropertyCount(static_cast<std::int32_t>(c.code), c.version),
            c.count);
    }
    // A code that is not known has no options, so its group is two numbers long.
    EXPECT_EQ(LevelDataLoader::getElementOptionPropertyCount(999, 4), 0);
}

TEST_F(LevelDataLoaderTest, TheVersionDecidesWhereTheNextElementGroupStarts) {
    // A vine takes an option from version 4 on: [16, 1, 14, 2] is a vine and an ice of level 2
    // in a version-3 file, and a vine with option 14 followed by a group cut short in version 4.
    const std::string cell = elementRows({{{3, 3}, "16, 1, 14, 2"}});
    // Read as version 3, the four numbers are two groups, (16, 1) and (14, 2).
    loadOk(level(cell, 3));
    EXPECT_NE(stack(3, 3).getFixedTypeItem(E::Ele_Vine), nullptr);
    ASSERT_NE(stack(3, 3).getFixedTypeItem(E::Ele_Ice), nullptr);
    EXPECT_EQ(stack(3, 3).getFixedTypeItem(E::Ele_Ice)->ItemLevel(), 2);
    // Read as version 4, the 14 is the vine's option and the 2 starts a group that has no level.
    // The error names the cell as row and then column, the order of the nested lists.
    const Result<> v4 = load(level(cell, 4));
    ASSERT_FALSE(v4);
    EXPECT_NE(v4.error().find("\"element\"[3][3]: element 2 without its level"), std::string::npos)
        << v4.error();

    // The vine's option sets its direction: 0 gives left here and 5 does not.
    loadOk(level(elementRows({{{3, 3}, "16, 1, 0"}, {{4, 3}, "16, 1, 5"}}), 4));
    EXPECT_TRUE(dynamic_cast<const ItemVine*>(stack(3, 3).getFixedTypeItem(E::Ele_Vine))->DirectionLeft);
    EXPECT_FALSE(dynamic_cast<const ItemVine*>(stack(4, 3).getFixedTypeItem(E::Ele_Vine))->DirectionLeft);
    EXPECT_EQ(registered(pool(), E::Ele_Vine), 2);
}

TEST_F(LevelDataLoaderTest, OldFilesMakeSpawnersOfEveryKind) {
    const std::string cell = elementRows({{{2, 8}, "1, 0"}});
    // The change lies between versions 1 and 2: a spawner written with level 0 becomes 15 in the
    // older files and stays 0 from version 2 on.
    for (const auto& [version, expected] : {std::pair{0, 15}, {1, 15}, {2, 0}, {4, 0}}) {
        SCOPED_TRACE(version);
        loadOk(level(cell, version));
        EXPECT_EQ(stack(2, 8).getFixedTypeItem(E::Ele_PiecesCreate)->ItemLevel(), expected);
    }
}

TEST_F(LevelDataLoaderTest, AMarshmallowLumpOfLevel2BringsANet) {
    // Both lumps are the same element code and differ in level alone. The one of level 2 also gets
    // a net in its cell, so two groups make three registered items.
    loadOk(level(elementRows({{{4, 4}, "38, 2"}, {{5, 4}, "38, 1"}})));
    EXPECT_NE(stack(4, 4).getFixedTypeItem(E::Ele_Marshmallow_Net), nullptr);
    EXPECT_NE(stack(4, 4).getFixedTypeItem(E::Ele_Marshmallow_Lump), nullptr);
    EXPECT_EQ(stack(5, 4).getFixedTypeItem(E::Ele_Marshmallow_Net), nullptr);
    EXPECT_EQ(registered(pool(), E::Ele_Marshmallow_Net), 1);
    EXPECT_EQ(registered(pool(), E::Ele_Marshmallow_Lump), 2);
}

TEST_F(LevelDataLoaderTest, FootprintsOnTheBoardEdgeLoad) {
    // The last cells that still fit: a block at the top right, a drill and a crusher reaching the edge.
    loadOk(level(elementRows({{{7, 8}, "33, 2"}, {{0, 1}, "64, 1, 3, 1, 1, 1"}, {{5, 0}, "72, 3, 2"}})));
    // The cake has its main part at (7, 8) and reaches column 8 and row 7, so it still fits into
    // the top right corner. One column further right it would leave the board.
    EXPECT_EQ(registered(pool(), E::Ele_JellyCake), 1);
    EXPECT_EQ(registered(pool(), E::Ele_Drill), 1);
    // The crusher is written at column 5, yet an item of it is found in column 8, the last one: a
    // long element occupies each cell it covers, not just the one it is written in.
    EXPECT_NE(stack(8, 0).getFixedTypeItem(E::Ele_IceCrusher), nullptr);
}

// ---- Transmitters and curtains ----

TEST_F(LevelDataLoaderTest, TransmitPairsSkipShortEntriesAndSortTheirExits) {
    // An entry gives the column and row of the entrance, then those of the exit, then an optional
    // flag. [6, 7, 6, 2] has no flag and is shown. [3, 6, 0, 2, 2] has a 2 there and is hidden,
    // just like the one with 0.
    loadOk(level(R"("transmit": [[6, 7, 6, 2], [2, 8, 2, 2, 0], [4, 4], [1, 6, 1, 5, 1], [3, 6, 0, 2, 2]])"));
    // Lists the ends of one kind in the order of the register, because the order is part of what
    // is tested and sorting here would hide it.
    const auto ends = [&](MyElement kind) {
        std::vector<std::pair<CoordinateInt, bool>> out;
        for (const auto& ref : *pool().getElementList(kind)) {
            const auto* end = dynamic_cast<const ItemTransmit*>(ref.get());
            out.emplace_back(CoordinateInt(end->Column, end->Row), end->IsShowOnChessboard);
        }
        return out;
    };
    using P = std::vector<std::pair<CoordinateInt, bool>>;
    // Entrances in file order; the [4, 4] entry is skipped. The fifth value 1 shows, others hide.
    EXPECT_EQ(ends(E::Ele_Transmit_In),
              (P{{{6, 7}, true}, {{2, 8}, false}, {{1, 6}, true}, {{3, 6}, false}}));
    // Exits by row, then column.
    EXPECT_EQ(ends(E::Ele_Transmit_Out),
              (P{{{0, 2}, false}, {{2, 2}, false}, {{6, 2}, true}, {{1, 5}, true}}));
    // The two lists are ordered differently, so a position in one says nothing about the other.
    // Each end keeps its partner's cell instead: the exit at (0, 2) points back to the entrance at
    // (3, 6).
    const auto* exit = dynamic_cast<const ItemTransmit*>(stack(0, 2).getFixedTypeItem(E::Ele_Transmit_Out));
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(exit->TransmitType, ItemTransmitTypeEnum::TransmitType_Out);
    EXPECT_EQ(exit->PartnerColumn, 3);
    EXPECT_EQ(exit->PartnerRow, 6);
}

// The given cell is the top left corner. With x 2, y 6, width 3 and height 2 the curtain covers
// columns 2 to 4 and rows 6 and 5, so (4, 5) is under it and (4, 4) is not.
TEST_F(LevelDataLoaderTest, CurtainsHangFromTheirCell) {
    loadOk(level(
        R"("curtain": [{"x": 2, "y": 6, "w": 3, "h": 2, "t": 4, "c": 12}, {"x": 8, "y": 0, "w": 1, "h": 1, "t": 1, "c": 1}])"));
    EXPECT_EQ(registered(pool(), E::Ele_Curtain), 2);
    const auto* curtain = dynamic_cast<const ItemCurtain*>(stack(2, 6).getFixedTypeItem(E::Ele_Curtain));
    ASSERT_NE(curtain, nullptr);
    EXPECT_EQ(curtain->Width, 3);
    EXPECT_EQ(curtain->Height, 2);
    // The number under "t" selects the piece colour to collect, 4 being D, and "c" says how many
    // are needed.
    EXPECT_EQ(curtain->CollectType, PiecesType::PiecesType_D);
    EXPECT_EQ(curtain->CollectCount, 12);
    EXPECT_TRUE(pool().isUnderCurtain(4, 5));
    EXPECT_FALSE(pool().isUnderCurtain(4, 4));
}

// ---- Missions, spawn rules and the other lists ----

TEST_F(LevelDataLoaderTest, MissionsSetTargetsProgressAndFlags) {
    // Seven pairs of kind and target, with kind 1 given twice, make the six entries expected
    // below. The other pairs each raise a flag, except for kind 77: 7 for collecting, 11 and 26
    // with 999 for clearing the board, and 44 for a coin level.
    loadOk(level(R"("mission": [7, 3, 11, 999, 26, 999, 44, 1, 1, 10, 1, 12, 77, 5])"));
    const auto& targets = pool().missionTargetList;
    EXPECT_EQ(targets.size(), 6u);
    EXPECT_EQ(targets.at(M::Mission_ColorA), 12);                // a repeated kind replaces the earlier pair
    EXPECT_EQ(targets.at(static_cast<MissionTypeEnum>(77)), 5);  // passed on, nothing credits it
    for (const auto& [kind, target] : targets) EXPECT_EQ(pool().missionProgressList.at(kind), 0);
    EXPECT_TRUE(pool().IsCollectMission);
    EXPECT_TRUE(pool().NeedRemoveAllChocolate);
    EXPECT_TRUE(pool().NeedRemoveAllMarshmallow);
    EXPECT_TRUE(pool().CoinLevel);

    // The same clear-all kinds with plain targets. All four flags must be false again, so none may
    // survive from the level before. The limits are the time, the steps and then the three star
    // scores.
    loadOk(level(R"("mission": [11, 30, 26, 12], "missionLimit": [60, 25, 100, 200, 300])"));
    EXPECT_FALSE(pool().IsCollectMission);
    EXPECT_FALSE(pool().NeedRemoveAllChocolate);
    EXPECT_FALSE(pool().NeedRemoveAllMarshmallow);
    EXPECT_FALSE(pool().CoinLevel);
    EXPECT_EQ(pool().TimeLimit, 60);
    EXPECT_EQ(pool().StepLimit, 25);
    EXPECT_EQ(pool().ThreeStarScore, 300);
}

// The pairs are taken in file order and the last one of a kind wins, for the flag as well as for
// the target. In [11, 999, 11, 5] the 5 clears the flag that the 999 had set.
TEST_F(LevelDataLoaderTest, ALaterPairOfAClearAllKindDecidesWhetherTheBoardMustBeCleared) {
    const struct {
        const char* mission;
        bool chocolate;
        bool marshmallow;
    } kCases[] = {
        {"[11, 999, 11, 5, 26, 999, 26, 3]", false, false},  // the later pairs set plain targets
        {"[11, 5, 11, 999, 26, 3, 26, 999]", true, true},
        {"[11, 999, 26, 999, 11, 999]", true, true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.mission);
        loadOk(level(std::string("\"mission\": ") + c.mission));
        EXPECT_EQ(pool().NeedRemoveAllChocolate, c.chocolate);
        EXPECT_EQ(pool().NeedRemoveAllMarshmallow, c.marshmallow);
    }
    // Starting the game turns a clear-all target into what lies on the board. The later pair made
    // this a plain target, so the 5 must still be there after the start.
    loadOk(level(R"("mission": [11, 999, 11, 5], )" + elementRows({{{0, 0}, "22, 1"}, {{1, 0}, "22, 1"}})));
    ASSERT_TRUE(pool().initGameStart());
    EXPECT_EQ(pool().missionTargetList.at(M::Mission_Chocolate), 5);  // not the board's 2 chocolates
}

// The preview adds to the numbers the caller's map already holds, and the sum stops at the ends of
// the 32-bit range. Colour A stands at the maximum and 1000000 more leaves it there. The jam
// target of 0 less the one jam on the board gives -1, which leaves the minimum where it is.
TEST_F(LevelDataLoaderTest, MissionPreviewSumsSaturateOnTheCallersMap) {
    LevelDataLoader::MissionCountMap missions;
    missions[M::Mission_ColorA] = INT32_MAX;
    missions[M::Mission_Jam] = INT32_MIN;
    ASSERT_TRUE(loader_->loadMissionWithData(
        level(R"("mission": [1, 1000000, 25, 0], )" + elementRows({{{0, 0}, "34, 1"}})), missions));
    EXPECT_EQ(missions.at(M::Mission_ColorA), INT32_MAX);
    EXPECT_EQ(missions.at(M::Mission_Jam), INT32_MIN);
}

TEST_F(LevelDataLoaderTest, SpawnRulesFollowTheFileVersion) {
    using D = DropElementTypeEnum;
    using Weights = std::vector<std::pair<std::int32_t, std::int32_t>>;
    // Covers which keys a version reads and how a rule is built from them. The old keys give a
    // number for each level: 1 of level 1 and 2 of level 3 make a minimum of 3 with the weights 1
    // and 2. The newer keys give the minimum and the weights separately. Weights of 0 or less are
    // dropped, and a rule without any gets level 1 with 100. Gaps and weights without a minimum
    // count make no rule.
    const struct {
        const char* members;
        int version;
        D kind;
        bool present;
        int minNum;
        int minGap;
        int maxGap;
        Weights weights;
    } kCases[] = {
        {R"("liqMinCount": 4)", 2, D::DropElementType_Liquorice, false, 0, 0, 0, {}},
        {R"("PO_MinNum": 4)", 3, D::DropElementType_Liquorice, false, 0, 0, 0, {}},
        {R"("PO_MinNum": 4)", 2, D::DropElementType_Liquorice, true, 4, 0, 0, {{1, 4}}},
        {R"("walnutMinNum_1": 1, "walnutMinNum_3": 2)",
         0,
         D::DropElementType_Walnut,
         true,
         3,
         0,
         0,
         {{1, 1}, {3, 2}}},
        {R"("iceBoxMinNum_2": 5)", 1, D::DropElementType_IceBox, true, 5, 0, 0, {{2, 5}}},
        {R"("walMinCount": 2, "walPro_1": 0, "walPro_2": 50)",
         3,
         D::DropElementType_Walnut,
         true,
         2,
         0,
         0,
         {{2, 50}}},
        {R"("liqMinCount": 2, "liqMinGap": 1, "liqMaxGap": 4)",
         4,
         D::DropElementType_Liquorice,
         true,
         2,
         1,
         4,
         {{1, 100}}},
        {R"("walMinGap": 3, "walPro_1": 10)", 4, D::DropElementType_Walnut, false, 0, 0, 0, {}},
        {R"("coinMinCount": 3, "coinMaxGap": 6)", 3, D::DropElementType_Coin, true, 3, 0, 6, {{1, 100}}},
        {R"("iBoxMinCount": 1, "iBoxPro_1": 30, "iBoxPro_2": -5)",
         3,
         D::DropElementType_IceBox,
         true,
         1,
         0,
         0,
         {{1, 30}}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(c.members) + " version " + std::to_string(c.version));
        loadOk(level(c.members, c.version));
        // Null when the level made no rule for the kind, which is itself the expected result in
        // some cases; there is then nothing more to compare.
        const ElementDropControlData* rule = pool().elementDropControlInfoMap.tryGet(c.kind);
        ASSERT_EQ(rule != nullptr, c.present);
        if (!rule) continue;
        EXPECT_EQ(rule->dropType, c.kind);
        EXPECT_EQ(rule->minNumOnChessboard, c.minNum);
        EXPECT_EQ(rule->defaultExitData.minCreateGap, c.minGap);
        EXPECT_EQ(rule->defaultExitData.maxCreateGap, c.maxGap);
        EXPECT_EQ(rule->defaultExitData.levelProbability, c.weights);
    }
}

TEST_F(LevelDataLoaderTest, FixedDropsAndDropEffectsAreKeptPerSpawner) {
    // Fixed drops are pairs of piece type and effect, so [1, 0, 7, 4] gives two drops and the
    // empty list keeps an empty entry. A drop effect entry has eight values: five weights, the
    // smallest gap, the largest gap and the largest number.
    loadOk(level(R"("fixedDrop": {"8": [1, 0, 7, 4], "26": []},
                    "dropEffect": {"44": [10, 20, 30, 40, 50, 2, 6, 3], "80": [1, 1, 1, 1, 1, 1, 1]})"));
    const auto& drops = pool().fixedDropOutDataList;
    ASSERT_EQ(drops.size(), 2u);
    EXPECT_EQ(drops.at(8),
              (std::deque<std::pair<std::int32_t, PiecesEffectType>>{
                  {1, PiecesEffectType::PiecesEffect_None}, {7, PiecesEffectType::PiecesEffect_Bomb}}));
    EXPECT_TRUE(drops.at(26).empty());

    const ElementDropControlData& booster =
        pool().elementDropControlInfoMap.at(DropElementTypeEnum::DropElementType_Booster);
    ASSERT_EQ(booster.fixedExitData.size(), 1u);  // the 7-value entry is skipped
    const ElementDropExitData& exit = booster.fixedExitData.at(44);
    using P = PiecesEffectType;
    // The weights are stored with the effect each belongs to, in the order horizontal, vertical,
    // bomb, colour, fish.
    EXPECT_EQ(exit.levelProbability, (std::vector<std::pair<std::int32_t, std::int32_t>>{
                                         {static_cast<int>(P::PiecesEffect_Horizontal), 10},
                                         {static_cast<int>(P::PiecesEffect_Vertical), 20},
                                         {static_cast<int>(P::PiecesEffect_Bomb), 30},
                                         {static_cast<int>(P::PiecesEffect_Color), 40},
                                         {static_cast<int>(P::PiecesEffect_Fish), 50}}));
    EXPECT_EQ(exit.minCreateGap, 2);
    EXPECT_EQ(exit.maxCreateGap, 6);
    EXPECT_EQ(exit.maxCreateNum, 3);

    // Only short entries: the booster rule is still stored, without exits.
    loadOk(level(R"("dropEffect": {"8": [1, 1, 1, 1, 1, 1, 1]})"));
    // Asserted first, because the lookup below needs the rule to exist.
    ASSERT_TRUE(pool().elementDropControlInfoMap.contains(DropElementTypeEnum::DropElementType_Booster));
    EXPECT_TRUE(pool()
                    .elementDropControlInfoMap.at(DropElementTypeEnum::DropElementType_Booster)
                    .fixedExitData.empty());
}

TEST_F(LevelDataLoaderTest, RandomElementKeepsOnlyTheFourEffectCodes) {
    // The list is read as pairs of code and number. The codes 10, 11, 12 and 13 become the
    // horizontal, vertical, bomb and colour effects; the pairs with 47 and 4 are left out, and the
    // others keep their order.
    loadOk(level(R"("randomElement": [10, 2, 47, 5, 11, 1, 12, 3, 13, 1, 4, 9])"));
    using P = PiecesEffectType;
    EXPECT_EQ(pool().randomAddEffectList,
              (std::vector<std::pair<P, std::int32_t>>{{P::PiecesEffect_Horizontal, 2},
                                                       {P::PiecesEffect_Vertical, 1},
                                                       {P::PiecesEffect_Bomb, 3},
                                                       {P::PiecesEffect_Color, 1}}));
}

TEST_F(LevelDataLoaderTest, TheSmallerListsAreReadInFileOrder) {
    context_.config().Cof_MatchSquare = 1;  // no square matches: gifts hold no fish
    loadOk(level(R"("collectExpect": [2, 5, 9], "collectMin": 2, "randomBear": [1, 1, 2, 2],
                    "giftRandomEle": [22, 1, 30, 47, 1, 20, 14, 2, 50],
                    "multiCBRandomEle": [[[28, 1, 2], [14, 1, 0]], []],
                    "magicboxPriority": [22, 3, 14, 1, 15, 2, 16, 1],
                    "focus": [4, 4, 4, 8], "skillFixedPos": [0, 0, 8, 8], "fishFixedTarget": [[40, 0], [13, 80]],
                    "chameleon": [4, 2], "misMaxPrio": 9, "skillStartCollectedPieces": 6)"));
    const MatchDataPool& p = pool();
    // The keys are positions counted from 1, not from 0.
    EXPECT_EQ(p.collectExpectList, (std::map<std::int32_t, std::int32_t>{{1, 2}, {2, 5}, {3, 9}}));
    EXPECT_EQ(p.CollectMinNum, 2);
    EXPECT_EQ(p.randomBearDataList, (std::vector<std::pair<std::int32_t, std::int32_t>>{{1, 1}, {2, 2}}));
    // The file names three gifts as triples of element, level and weight. The middle one, code 47,
    // is left out under this setting, so ice with its 50 moves up to index 1.
    ASSERT_EQ(p.giftRandomDataList.size(), 2u);
    EXPECT_EQ(p.giftRandomDataList[1].type, E::Ele_Ice);
    EXPECT_EQ(p.giftRandomDataList[1].probability, 50);
    ASSERT_EQ(p.multiCBRandomElementConfigList.size(), 2u);
    ASSERT_EQ(p.multiCBRandomElementConfigList[0].size(), 1u);  // the count-0 entry is dropped
    EXPECT_EQ(p.multiCBRandomElementConfigList[0][0].count, 2);
    // A group without entries is kept as an empty list, so the groups that follow would keep their
    // index.
    EXPECT_TRUE(p.multiCBRandomElementConfigList[1].empty());
    // Pairs of element and priority in the file, ordered here by the priority, the smallest first.
    // Ice and vine both have 1 and come out in file order.
    EXPECT_EQ(p.magicboxMatchPriorityList,
              (std::vector<std::pair<MyElement, std::int32_t>>{
                  {E::Ele_Ice, 1}, {E::Ele_Vine, 1}, {E::Ele_Snow, 2}, {E::Ele_Chocolate, 3}}));
    EXPECT_EQ(p.focusPointWithOverSizeChessboard, (std::vector<CoordinateInt>{{4, 4}, {4, 8}}));
    EXPECT_EQ(p.skillLaunchAtFixedPos, (std::vector<CoordinateInt>{{0, 0}, {8, 8}}));
    EXPECT_EQ(p.fishFixedTargetConfigList,
              (std::vector<std::pair<std::int32_t, std::int32_t>>{{40, 0}, {13, 80}}));
    EXPECT_EQ(p.ChameleonStep, 4);
    EXPECT_EQ(p.ChameleonNum, 2);
    EXPECT_EQ(p.MissionMaxPriority, M::Mission_Ice);
    EXPECT_EQ(p.skillStartCollectedPieces, 6);

    // The same gift as above under the other setting: code 47 is now kept and makes the single
    // entry.
    context_.config().Cof_MatchSquare = 2;
    loadOk(level(R"("giftRandomEle": [47, 1, 20])"));
    EXPECT_EQ(pool().giftRandomDataList.size(), 1u);
}

TEST_F(LevelDataLoaderTest, FenceSwitchesKeepTheDefaultForOtherValues) {
    // The expected defaults are read from the configuration and not written out, so the test holds
    // whichever way they are set there.
    const bool defaultMatch = context_.config().Cof_FenceMatchEnable;
    const bool defaultBreak = context_.config().Cof_FenceBreakNormalRoundMatch;
    const struct {
        int value;
        bool match;
        bool breakMatch;
    } kCases[] = {
        {1, true, true}, {2, false, false}, {0, defaultMatch, defaultBreak}, {7, defaultMatch, defaultBreak}};
    // The value 1 switches on and 2 switches off. The values 0 and 7 are neither and must leave
    // the configured default, so 0 does not mean off.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.value);
        const std::string v = std::to_string(c.value);
        loadOk(level("\"fenceMatchEnable\": " + v + ", \"fenceBreakMatch\": " + v));
        EXPECT_EQ(pool().FenceMatchEnable, c.match);
        EXPECT_EQ(pool().FenceBreakMatch, c.breakMatch);
    }
}

// ---- Previews ----

TEST_F(LevelDataLoaderTest, ElementPreviewCountsWhatTheFileUses) {
    // Packs many sources into one text: preset pieces, cell elements, transmitters, a curtain,
    // spawn rules, gifts and missions. Version 4 reads "liqMinCount" and passes over "PO_MinNum",
    // so liquorice comes from two pieces and one rule, 3 in all.
    const std::string text = level(
        R"("colorEnable": [1, 1, 1, 0, 0, 0, 1], "color": [[10, 0, 11, 2, 1, 6, 0, 7, 12, 0, 2, 8, 3, 10, 1]],
           "transmit": [[1, 5, 1, 3], [2, 5, 2, 3]], "curtain": [{"x": 1, "y": 6, "w": 1, "h": 1, "t": 1, "c": 1}],
           "liqMinCount": 2, "PO_MinNum": 3, "chameleon": [4, 1], "randomBear": [1, 1],
           "giftRandomEle": [22, 1, 30, 22, 2, 10], "mission": [7, 5, 44, 1, 28, 3], )" +
            elementRows({{{0, 0}, "14, 1, 26, 1"}, {{1, 0}, "14, 2"}, {{2, 2}, "16, 1, 1"}}),
        4);
    LevelDataLoader::ElementCountMap counts;
    counts[E::Ele_Ice] = 10;  // the preview adds to what the map holds
    ASSERT_TRUE(loader_->loadElementTypeWithData(text, counts));
    // Ice is the 10 already in the map plus one for each of the two ice cells; the level 2 of the
    // second does not count double. The two transmitter pairs add 1 to each end, not 2. The
    // missions for collectables, coins and bears add their targets: 5, 1 and 3.
    const std::map<MyElement, int> expected = {
        {E::Ele_Ice, 12},          {E::Ele_Liquorice, 3},   {E::Ele_Waltnut, 1},      {E::Ele_Chameleon, 2},
        {E::Ele_Gift, 1},          {E::Ele_Balloon, 1},     {E::Ele_Dice, 1},         {E::Ele_ChocMachine, 1},
        {E::Ele_Vine, 1},          {E::Ele_Transmit_In, 1}, {E::Ele_Transmit_Out, 1}, {E::Ele_Curtain, 1},
        {E::Ele_BearBottomIce, 1}, {E::Ele_Chocolate, 2},   {E::Ele_CollectA, 5},     {E::Ele_Coin, 1},
        {E::Ele_BearInHoney, 3},
    };
    // Copied into an ordered map of the same type as the expected one, so that the two can be
    // compared whole and an extra kind fails as well.
    std::map<MyElement, int> actual(counts.begin(), counts.end());
    EXPECT_EQ(actual, expected);
    EXPECT_TRUE(pool().missionTargetList.empty());  // the board model is not touched
}

TEST_F(LevelDataLoaderTest, ElementPreviewAddsChocolateForAMachineOnly) {
    // A chocolate machine alone counts as one chocolate, since it will bring some into play. With
    // two chocolates on the board the count is 2 and not 3, so the machine adds nothing once there
    // are any.
    LevelDataLoader::ElementCountMap counts;
    ASSERT_TRUE(loader_->loadElementTypeWithData(level(elementRows({{{0, 0}, "26, 1"}})), counts));
    EXPECT_EQ(counts.at(E::Ele_Chocolate), 1);
    counts.clear();
    ASSERT_TRUE(
        loader_->loadElementTypeWithData(level(elementRows({{{0, 0}, "26, 1, 22, 1, 22, 1"}})), counts));
    EXPECT_EQ(counts.at(E::Ele_Chocolate), 2);
}

TEST_F(LevelDataLoaderTest, MissionPreviewGivesTargetsAsPlayStarts) {
    // The codes in this row are 34 for jam, 22 for chocolate, 31 for white chocolate and 38 for a
    // marshmallow lump. That makes 3 jams, 4 chocolates, one of them sharing a cell with a jam, 2
    // white chocolates and 1 lump.
    const std::string board = elementRows({{{0, 0}, "34, 1"},
                                           {{1, 0}, "34, 1"},
                                           {{2, 0}, "34, 1, 22, 1"},
                                           {{3, 0}, "22, 1"},
                                           {{4, 0}, "22, 2"},
                                           {{5, 0}, "22, 1"},
                                           {{6, 0}, "31, 1"},
                                           {{7, 0}, "31, 1"},
                                           {{8, 0}, "38, 2"}});
    // Jam is asked for on top of what lies there, so 10 less 3 gives 7. A target of 999 is
    // replaced by the number on the board, 4 + 2 = 6 for chocolate, while a plain 20 stays. Unlike
    // in a load, where the later pair replaces the earlier, pairs of one kind are summed here: 5 +
    // 7 = 12.
    const struct {
        const char* mission;
        MissionTypeEnum kind;
        int expected;
    } kCases[] = {
        {"[25, 10]", M::Mission_Jam, 7},         // 3 jams are already on the board
        {"[11, 999]", M::Mission_Chocolate, 6},  // 4 chocolates and 2 white chocolates
        {"[11, 20]", M::Mission_Chocolate, 20},  {"[26, 999]", M::Mission_Marshmallow, 1},
        {"[1, 5, 1, 7]", M::Mission_ColorA, 12},  // targets of one kind add up
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.mission);
        // A new map for each case, because a preview adds to what the map holds.
        LevelDataLoader::MissionCountMap missions;
        ASSERT_TRUE(loader_->loadMissionWithData(
            level(std::string("\"mission\": ") + c.mission + ", " + board), missions));
        EXPECT_EQ(missions.at(c.kind), c.expected);
    }
}

TEST_F(LevelDataLoaderTest, PreviewsNeedTheirKeysAndLeaveTheMapOnError) {
    // Both maps start with one entry, so a preview that wrote something before failing would show
    // as a new key or a changed number.
    LevelDataLoader::ElementCountMap counts;
    counts[E::Ele_Ice] = 1;
    LevelDataLoader::MissionCountMap missions;
    missions[M::Mission_Ice] = 1;
    // The two previews need different keys. A level without missions is fine for the element
    // preview, while the mission preview refuses it. In the case with the odd mission list and the
    // short colour group, each preview reports the part that it reads itself.
    const struct {
        std::string text;
        const char* elementError;  // null: the element preview reads it
        const char* missionError;
    } kCases[] = {
        {level("\"mission\": [1, 5]", -1), "missing key \"eVersion\"", "missing key \"eVersion\""},
        {level(""), nullptr, "missing key \"mission\""},
        {"", "the level text is empty", "the level text is empty"},
        {"null", "the level is null", "the level is null"},
        {level("\"mission\": [1, 5, 2], \"color\": [[14, 1, 9]]"), "\"color\"[0]: group cut short",
         "whole (kind, target) pairs"},
        {level("\"mission\": [1, 5], \"element\": [[[14]]]"), "element 14 without its level",
         "element 14 without its level"},
        {level("\"mission\": [1, true]"), "\"mission\"[1]: expected an integer, found true", "found true"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        const Result<> e = loader_->loadElementTypeWithData(c.text, counts);
        if (c.elementError) {
            ASSERT_FALSE(e);
            EXPECT_NE(e.error().find(c.elementError), std::string::npos) << e.error();
        } else {
            EXPECT_TRUE(e);
        }
        // This also holds for the case that is read without error, because its level has no
        // elements to count.
        EXPECT_EQ(counts.size(), 1u);
        EXPECT_EQ(counts.at(E::Ele_Ice), 1);
        const Result<> m = loader_->loadMissionWithData(c.text, missions);
        ASSERT_FALSE(m);
        EXPECT_NE(m.error().find(c.missionError), std::string::npos) << m.error();
        EXPECT_EQ(missions.size(), 1u);
        EXPECT_EQ(missions.at(M::Mission_Ice), 1);
    }
}

// The element preview for a tool: a file without "eVersion" reads as version 0, as a load reads
// it, and the version read is given back; a failed preview changes neither.
TEST_F(LevelDataLoaderTest, ElementPreviewWithVersionTakesAFileWithoutOne) {
    // The same numbers are split by version. As version 4, "16, 1, 5" is one vine with the option
    // 5. As version 3, or without a version, "16, 1, 5, 1" is a vine followed by a group of code
    // 5. A version that is a fraction or a string is an error and does not fall back to 0.
    const struct {
        std::string text;
        int version;  // -1: the preview fails
        int vines;    // Ele_Vine counted
        int fives;    // code 5 counted: a version-3 vine takes no option, so 5 starts a group
    } kCases[] = {
        {level(elementRows({{{0, 0}, "16, 1, 5"}}), 4), 4, 1, 0},
        {level(elementRows({{{0, 0}, "16, 1, 5, 1"}}), 3), 3, 1, 1},
        {level(elementRows({{{0, 0}, "16, 1, 5, 1"}}), -1), 0, 1, 1},
        {level("\"eVersion\": 2.5"), -1, 0, 0},
        {level("\"eVersion\": \"4\""), -1, 0, 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        LevelDataLoader::ElementCountMap counts;
        counts[E::Ele_Ice] = 1;
        // A value that no case expects, so that both a version left unset after success and one
        // changed by a failure can be seen.
        std::int32_t version = 77;
        const Result<> read = loader_->loadElementTypeAndVersionWithData(c.text, counts, version);
        if (c.version < 0) {
            ASSERT_FALSE(read);
            EXPECT_EQ(version, 77);
            EXPECT_EQ(counts.size(), 1u);
            continue;
        }
        ASSERT_TRUE(read) << read.error();
        EXPECT_EQ(version, c.version);
        EXPECT_EQ(counts.at(E::Ele_Ice), 1);
        // A kind that was not found has no entry in the map, which counts as 0 here.
        EXPECT_EQ(counts.contains(E::Ele_Vine) ? counts.at(E::Ele_Vine) : 0, c.vines);
        EXPECT_EQ(counts.contains(E::Ele_ColorB) ? counts.at(E::Ele_ColorB) : 0, c.fives);
    }
}

// Feeds both previews with the malformed files and with one real level cut at each 17th byte,
// beginning with the empty text. Some of these texts may be readable by one of the previews, so
// success is not checked; what a failure must do is leave the caller's map empty.
TEST_F(LevelDataLoaderTest, PreviewsOfMalformedLevelsNeverCrash) {
    std::vector<std::string> texts;
    for (const fs::path& file : jsonFilesIn(sourceDir() / "engine/tests/data/bad_levels"))
        texts.push_back(readText(file));
    const std::string real = readText(sourceDir() / "assets/levels/elements_assorted.json");
    for (std::size_t cut = 0; cut < real.size(); cut += 17) texts.push_back(real.substr(0, cut));
    for (const std::string& text : texts) {
        // New for each text, so that an entry found after a failure can only come from that failed
        // preview.
        LevelDataLoader::ElementCountMap counts;
        const Result<> e = loader_->loadElementTypeWithData(text, counts);
        if (!e) {
            EXPECT_TRUE(counts.empty());
        }
        LevelDataLoader::MissionCountMap missions;
        const Result<> m = loader_->loadMissionWithData(text, missions);
        if (!m) {
            EXPECT_TRUE(missions.empty());
        }
    }
}

}  // namespace level_data_loader_test
}  // namespace m3
