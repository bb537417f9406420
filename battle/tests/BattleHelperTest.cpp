/*
 * Checks the static helpers of a battle: level keys, target kinds, sprite and icon names, star
 * counts, text parsers, sorting orders and the cache of level data. The tests are mostly tables of
 * inputs and expected results, run in a loop with the case in the failure trace. The helpers under
 * test keep state between calls (the new-art switch, the level text source, the level cache), so
 * the fixture puts that state back before and after each test. Log lines are captured too, because
 * several helpers report a failure by an empty result plus a log line.
 */
#include "battle/BattleHelper.h"

#include "battle/BattleManager.h"
#include "battle/BattleUIData.h"
#include "battle/EBattleOrderInLayer.h"
#include "battle/EnterBattleData.h"

#include "core/log/LogUtil.h"

#include "engine/blocks/ItemBase.h"
#include "engine/blocks/Pieces.h"
#include "engine/core/EngineContext.h"
#include "engine/core/MatchUUIDCreator.h"
#include "engine/director/GameDirector.h"
#include "engine/level/MissionControl.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace m3 {
namespace battle_helper_test {

using P = PiecesType;
using E = PiecesEffectType;
using I = ItemTypeEnum;
using M = MissionTypeEnum;

// A file that cannot be opened gives an empty string and no error, so a wrong name shows up later,
// in the test that parses the text. Binary mode keeps the bytes as they are on disk, which matters
// where a test compares the whole text.
std::string readLevel(const std::string& name) {
    std::ifstream in(std::string(M3_SOURCE_DIR) + "/assets/levels/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Captures the log lines of a test and restores the logger after it.
class BattleHelperTest : public ::testing::Test {
protected:
    // The writer copies the view into a string, since the text need not outlive the call. The
    // cache and the art switch are cleared here as well as in TearDown, so a test does not depend
    // on what ran before it in the same process.
    void SetUp() override {
        LogUtil::SetWriter([this](LogSeverity, std::string_view text) { logged_.emplace_back(text); });
        BattleHelper::ClearLevelRuntimeCache();
        BattleHelper::SetUseNewPieces(false);
    }
    // The text sources set by the tests capture locals of the test body by reference. Those locals
    // are gone when TearDown runs, so the source has to be dropped before anything asks for a
    // level again.
    void TearDown() override {
        BattleHelper::SetLevelTextSource({});
        BattleHelper::ClearLevelRuntimeCache();
        BattleHelper::SetUseNewPieces(false);
        GameDirector::getInstance().exitGame();
        LogUtil::Reset();
    }
    // Looks for a part of a line, so a test can name the stable piece of a message without the
    // text around it.
    bool loggedContaining(std::string_view part) const {
        for (const std::string& line : logged_)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    // The scope is built from the context, so the context must be declared first; members are
    // destroyed in reverse order, which ends the scope before its context goes.
    EngineContext context_;
    EngineContext::Scope scope_{context_};
    std::vector<std::string> logged_;
};

// A level id is put into the key as a plain signed number, so -3 gives "Level_-3". The entry text
// prints the level type as its number (EndlessMode is 11) and leaves out the chosen props; with
// the log level at None the same data gives an empty text.
TEST_F(BattleHelperTest, LevelKeysAndEntryText) {
    EXPECT_EQ(BattleHelper::GetLevelIdStr(12), "Level_12");
    EXPECT_EQ(BattleHelper::GetLevelIdStr(-3), "Level_-3");
    const EnterBattleData data{7, ELevelType::EndlessMode, {"Prop_1"}, 3};
    EXPECT_EQ(data.ToString(), "LevelId = 7 \nLevelType = 11 \nOffsetStep = 3 \n");
    LogUtil::SetLogLevelQuiet(E_LogLevel::None);
    EXPECT_EQ(data.ToString(), "");
    EXPECT_TRUE(EnterBattleData{}.PreLevelProps.empty());
}

// The three kinds are asked in turn and the first one that has a target decides. B with a vertical
// effect counts as colour B, while a jade rock has no target of its own and lets its bomb effect
// decide.
TEST_F(BattleHelperTest, TargetKindsTakePieceKindThenEffectThenItem) {
    struct Case {
        P piece;
        E effect;
        I item;
        M expected;
    };
    // The rows that pair two kinds fix the order: a bomb on an ice cake is a bomb target, but a
    // fish on snow is a snow target because the fish effect has none. A vine alone ends at
    // Mission_None.
    const Case cases[] = {
        {P::PiecesType_B, E::PiecesEffect_Vertical, I::ItemType_None, M::Mission_ColorB},
        {P::PiecesType_None, E::PiecesEffect_Vertical, I::ItemType_None, M::Mission_EffectHorVer},
        {P::PiecesType_None, E::PiecesEffect_Horizontal, I::ItemType_None, M::Mission_EffectHorVer},
        {P::PiecesType_Color, E::PiecesEffect_Color, I::ItemType_None, M::Mission_EffectColor},
        {P::PiecesType_None, E::PiecesEffect_Bomb, I::ItemType_IceCake, M::Mission_EffectBomb},
        {P::PiecesType_None, E::PiecesEffect_Dice, I::ItemType_None, M::Mission_Dice},
        {P::PiecesType_None, E::PiecesEffect_Fish, I::ItemType_Snow, M::Mission_Snow},
        {P::PiecesType_CollectA, E::PiecesEffect_None, I::ItemType_None, M::Mission_CollectA},
        {P::PiecesType_CollectB, E::PiecesEffect_None, I::ItemType_None, M::Mission_CollectB},
        {P::PiecesType_Shell, E::PiecesEffect_None, I::ItemType_None, M::Mission_Pearl},
        {P::PiecesType_Coin, E::PiecesEffect_None, I::ItemType_None, M::Mission_Coin},
        {P::PiecesType_Balloon, E::PiecesEffect_None, I::ItemType_None, M::Mission_Balloon},
        {P::PiecesType_JadeRock, E::PiecesEffect_None, I::ItemType_None, M::Mission_None},
        {P::PiecesType_JadeRock, E::PiecesEffect_Bomb, I::ItemType_None, M::Mission_EffectBomb},
        {P::PiecesType_Liquorice, E::PiecesEffect_Bomb, I::ItemType_None, M::Mission_Liquorice},
        {P::PiecesType_None, E::PiecesEffect_None, I::ItemType_WhiteChoc, M::Mission_Chocolate},
        {P::PiecesType_None, E::PiecesEffect_None, I::ItemType_Marshmallow_Net, M::Mission_Marshmallow},
        {P::PiecesType_None, E::PiecesEffect_None, I::ItemType_MailBox, M::Mission_Mail},
        {P::PiecesType_None, E::PiecesEffect_None, I::ItemType_CupHolder, M::Mission_Cup},
        {P::PiecesType_None, E::PiecesEffect_None, I::ItemType_IceCrusher, M::Mission_IceCrusher},
        {P::PiecesType_None, E::PiecesEffect_None, I::ItemType_Vine, M::Mission_None},
    };
    for (const Case& c : cases) {
        // The trace holds the three kinds as numbers, so a failing row can be found in the table
        // without a debugger.
        SCOPED_TRACE(std::to_string(static_cast<int>(c.piece)) + "/" +
                     std::to_string(static_cast<int>(c.effect)) + "/" +
                     std::to_string(static_cast<int>(c.item)));
        EXPECT_EQ(BattleHelper::GetPiecesMissionType(c.piece, c.effect, c.item), c.expected);
    }
    // The short form takes an item kind alone, with no piece or effect to come before it.
    EXPECT_EQ(BattleHelper::GetPiecesMissionType(I::ItemType_Potion), M::Mission_Potion);
    // Every other piece kind's target is the engine's.
    for (auto raw = static_cast<std::int32_t>(P::PiecesType_None);
         raw <= static_cast<std::int32_t>(P::PiecesType_Coin); ++raw) {
        // The loop casts each number from None to Coin, so a piece kind added inside that range is
        // checked without a new row.
        const auto piece = static_cast<P>(raw);
        SCOPED_TRACE(raw);
        // With no effect and no item the piece kind alone decides, so the two functions must agree
        // here, also on kinds that give Mission_None.
        EXPECT_EQ(BattleHelper::GetPiecesMissionType(piece, E::PiecesEffect_None, I::ItemType_None),
                  MissionControl::getMissionTypeWithPiecesType(piece));
    }
}

// The name is looked for in several steps and the first hit wins. A colour stone on piece C takes
// the item's name with the colour added, "Item_ColourStone_C", even though the piece also has a
// bomb effect.
TEST_F(BattleHelperTest, PieceSpritesTakeTheFirstNonEmptyPass) {
    struct Case {
        P piece;
        E effect;
        I item;
        int level;
        bool newArt;
        std::string expected;
    };
    // A fish on a coloured piece shows the piece ("Pieces_A"); without a colour it shows
    // "Effect_Fish1A". The level is part of some names, such as walnut 2, and the new-art switch
    // adds "_new" to the names of this table that are run with it.
    const Case cases[] = {
        {P::PiecesType_C, E::PiecesEffect_Bomb, I::ItemType_ColourStone, 1, false, "Item_ColourStone_C"},
        {P::PiecesType_C, E::PiecesEffect_Dice, I::ItemType_None, 1, false, "Item_dice_C_01"},
        {P::PiecesType_F, E::PiecesEffect_Gift, I::ItemType_None, 1, false, "Effect_Gift_F"},
        {P::PiecesType_D, E::PiecesEffect_Chameleon, I::ItemType_None, 1, false, "Effect_Chameleon_D"},
        {P::PiecesType_A, E::PiecesEffect_Fish, I::ItemType_None, 1, false, "Pieces_A"},
        {P::PiecesType_A, E::PiecesEffect_None, I::ItemType_None, 1, true, "Pieces_A_new"},
        {P::PiecesType_None, E::PiecesEffect_Fish, I::ItemType_None, 1, false, "Effect_Fish1A"},
        {P::PiecesType_Color, E::PiecesEffect_Color, I::ItemType_None, 1, true, "Effect_Color_new"},
        {P::PiecesType_Walnut, E::PiecesEffect_None, I::ItemType_None, 2, false, "Pieces_Walnut_2"},
        {P::PiecesType_Balloon, E::PiecesEffect_None, I::ItemType_None, 1, false, "Item_balloon"},
        {P::PiecesType_None, E::PiecesEffect_None, I::ItemType_IceCake, 3, false, "Item_IceCake_3"},
        {P::PiecesType_None, E::PiecesEffect_None, I::ItemType_ChocMachine, 1, false, "Item_ChocMachine"},
        {P::PiecesType_None, E::PiecesEffect_None, I::ItemType_WhiteChoc, 2, false,
         "Item_Chocolate_floor_w_16"},
    };
    // One kept string written over and over, long names before short ones and after: each
    // write is the whole name, nothing left of the one before.
    std::string kept = "a name longer than any sprite's name, left over";
    // The second pass walks the table backwards, so a name that followed a longer one in the first
    // pass follows a different one in the second.
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t n = 0; n < std::size(cases); ++n) {
            const Case& c = cases[pass == 0 ? n : std::size(cases) - 1 - n];
            SCOPED_TRACE(c.expected);
            // The switch is shared state and not an argument, so each row sets it, also to false;
            // otherwise a row would inherit the art of the row before.
            BattleHelper::SetUseNewPieces(c.newArt);
            EXPECT_EQ(BattleHelper::GetPiecesSpriteName(c.piece, c.effect, c.item, c.level), c.expected);
            // This form writes into the caller's string instead of returning a new one. Both forms
            // must give the same name for the same row.
            BattleHelper::GetPiecesSpriteName(kept, c.piece, c.effect, c.item, c.level);
            EXPECT_EQ(kept, c.expected);
        }
    }
    // None of the names found so far may have logged anything; the log is kept for kinds without a
    // sprite.
    EXPECT_TRUE(logged_.empty());
    // White chocolate has a sprite at level 2 in the table above but none at level 1, so this call
    // takes the failing path.
    BattleHelper::GetPiecesSpriteName(kept, P::PiecesType_None, E::PiecesEffect_None, I::ItemType_WhiteChoc,
                                      1);
    EXPECT_EQ(kept, "") << "a kind without a sprite leaves the kept name empty";
    // Cleared so that the line looked for below must come from the returning form and not from the
    // call that wrote into the kept string.
    logged_.clear();
    EXPECT_EQ(
        BattleHelper::GetPiecesSpriteName(P::PiecesType_None, E::PiecesEffect_None, I::ItemType_WhiteChoc, 1),
        "");
    // The four numbers follow the arguments of the call: piece 0, effect 0, item 16 and level 1.
    EXPECT_TRUE(loggedContaining("获取棋子图片失败，0,0,16,1"));
    EXPECT_EQ(BattleHelper::GetShadeName(P::PiecesType_A, E::PiecesEffect_None, I::ItemType_None, 1), "");
}

// The short and engine-object forms read only the kinds each one has: a piece has no item kind,
// an item no piece or effect kind (so a colour stone, whose sprite needs a colour, names none).
TEST_F(BattleHelperTest, PieceSpritesOfEngineObjectsAndShortForms) {
    // Each block takes the id creator in its constructor. Declared first, the creator is destroyed
    // after the blocks.
    MatchUUIDCreator ids;
    Pieces walnut(ids);
    walnut.PiecesType = P::PiecesType_Walnut;
    walnut.setItemLevel(2);
    Pieces fish(ids);
    fish.PiecesType = P::PiecesType_None;
    fish.changePiecesEffect(E::PiecesEffect_Fish);
    Pieces red(ids);
    red.PiecesType = P::PiecesType_B;
    red.changePiecesEffect(E::PiecesEffect_Gift);
    ItemBase ice(ids, I::ItemType_IceCake, 3);
    ItemBase stone(ids, I::ItemType_ColourStone, 1);
    // The table holds base pointers, so the helper has to find out for itself whether a block is a
    // piece or an item. A null block gives an empty name.
    const struct {
        const BlockBase* block;
        std::string expected;
    } blocks[] = {
        {&walnut, "Pieces_Walnut_2"},
        {&fish, "Effect_Fish1A"},
        {&red, "Effect_Gift_B"},
        {&ice, "Item_IceCake_3"},
        {&stone, ""},
        {nullptr, ""},
    };
    for (const auto& c : blocks) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(BattleHelper::GetPiecesSpriteName(c.block), c.expected);
    }
    // Here the argument has its concrete type, which selects the overload for pieces, and on the
    // next line the one for items. They must agree with the base pointer form above.
    EXPECT_EQ(BattleHelper::GetPiecesSpriteName(&red), "Effect_Gift_B");
    EXPECT_EQ(BattleHelper::GetPiecesSpriteName(&ice), "Item_IceCake_3");
    // The casts choose the overload; a bare nullptr would fit several pointer overloads equally
    // well and not compile.
    EXPECT_EQ(BattleHelper::GetPiecesSpriteName(static_cast<const Pieces*>(nullptr)), "");
    EXPECT_EQ(BattleHelper::GetPiecesSpriteName(static_cast<const ItemBase*>(nullptr)), "");
    // The short forms take a kind and a level. Piece E ignores its level in the name, while a
    // walnut at level 4 becomes "Pieces_Walnut_4".
    EXPECT_EQ(BattleHelper::GetPiecesSpriteName(P::PiecesType_E, 1), "Pieces_E");
    EXPECT_EQ(BattleHelper::GetPiecesSpriteName(P::PiecesType_Walnut, 4), "Pieces_Walnut_4");
    EXPECT_EQ(BattleHelper::GetPiecesSpriteName(I::ItemType_Snow, 2), "Item_Snow_2");
    EXPECT_EQ(BattleHelper::GetPiecesSpriteName(I::ItemType_WhiteChoc, 2), "Item_Chocolate_floor_w_16");
}

// Target icons are looked up by mission kind, and their names do not always follow the kind: mail
// shows bread and dog food shows a bee. The names are therefore spelled out here and not built
// from the enum.
TEST_F(BattleHelperTest, TargetIconsAndSkillIcons) {
    struct Case {
        M mission;
        bool newArt;
        std::string expected;
    };
    const Case cases[] = {
        {M::Mission_ColorC, false, "target_icon_qizi_C"},
        {M::Mission_ColorF, true, "target_icon_qizi_F_new"},
        {M::Mission_Mail, false, "target_icon_bread"},
        {M::Mission_DogFood, false, "target_icon_bee"},
        {M::Mission_PoppingCandy, false, "target_PoppingCandy"},
        {M::Mission_IceCrusher, false, "target_icon_icicle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        BattleHelper::SetUseNewPieces(c.newArt);
        // The second argument is a level id. It matters for chocolate, whose icon depends on the
        // level's data, as the next test shows.
        EXPECT_EQ(BattleHelper::GetMissionSpriteName(c.mission, 1), c.expected);
    }
    // A mission kind without an icon gives an empty name and logs its number, here 20.
    EXPECT_EQ(BattleHelper::GetMissionSpriteName(M::Mission_SwapColorColor, 1), "");
    EXPECT_TRUE(loggedContaining("目标类型20没有对应图片！"));
    EXPECT_EQ(BattleHelper::GetBattleSkillIcon(P::PiecesType_A), "icon_qz_r");
    EXPECT_EQ(BattleHelper::GetBattleSkillIcon(P::PiecesType_F), "icon_qz_o");
    // The colour piece is kind 7 and has no skill icon, so the name is empty and the failure is
    // logged, while A and F each have their own icon.
    EXPECT_EQ(BattleHelper::GetBattleSkillIcon(P::PiecesType_Color), "");
    EXPECT_TRUE(loggedContaining("获取关卡技能Icon失败,piecesType = 7"));
}

// The chocolate target needs the level's data to choose its icon, so asking for the icon can load
// the level. Both kinds present give the plain icon, the white kind alone gives the white one, and
// a level without chocolate gives an empty name.
TEST_F(BattleHelperTest, TheChocolateIconFollowsTheLevelsChocolateKinds) {
    const std::map<std::string, std::string> levels = {
        {"Level_1", readLevel("mission_chocolate_all.json")},
        {"Level_2", readLevel("elem_passive_white_choc.json")},
        {"Level_3", readLevel("plain_4colors.json")},
    };
    int loads = 0;
    // Counting the calls shows when the cache answers instead of the source. The key arrives as a
    // view and the map is keyed by strings, hence the conversion before the lookup.
    BattleHelper::SetLevelTextSource([&](std::string_view key) -> std::optional<std::string> {
        ++loads;
        auto found = levels.find(std::string(key));
        if (found == levels.end()) return std::nullopt;
        return found->second;
    });
    const LevelRuntimeData* both = BattleHelper::GetLevelRuntimeData(1);
    ASSERT_NE(both, nullptr);
    // The plain icon checked next stands for a level with both kinds, so the test stops here if
    // the level file no longer has them.
    ASSERT_TRUE(both->ExistBlackChocolate && both->ExistWhiteChocolate);
    EXPECT_EQ(BattleHelper::GetMissionSpriteName(M::Mission_Chocolate, 1), "target_icon_chocolate");
    EXPECT_EQ(BattleHelper::GetMissionSpriteName(M::Mission_Chocolate, 2), "target_icon_chocolate_white");
    EXPECT_EQ(BattleHelper::GetMissionSpriteName(M::Mission_Chocolate, 3), "");
    EXPECT_EQ(loads, 3);  // each level read once, then from the cache
    // The same address comes back after two more levels were loaded, so a pointer to cached data
    // stays good while the cache grows. Clearing the cache is a different matter.
    EXPECT_EQ(BattleHelper::GetLevelRuntimeData(1), both);
    EXPECT_FALSE(both->MissionDatas.empty());
    // The cached data keeps the level's text unchanged, so the engine can be loaded from it later.
    EXPECT_EQ(both->LevelJsonStr, levels.at("Level_1"));
    EXPECT_EQ(loads, 3);
}

// A failed load leaves no entry behind, so a level whose text arrives later can still be loaded.
// Level 4 is asked twice and level 5 once, which makes three calls of the source.
TEST_F(BattleHelperTest, AMissingOrRefusedLevelTextGivesNoneAndIsNotCached) {
    int loads = 0;
    BattleHelper::SetLevelTextSource([&](std::string_view key) -> std::optional<std::string> {
        ++loads;
        // Level 5 has a text that is not valid JSON; the result is the same null as for a level
        // with no text.
        if (key == "Level_5") return std::string("{ not a level");
        return std::nullopt;
    });
    EXPECT_EQ(BattleHelper::GetLevelRuntimeData(4), nullptr);
    EXPECT_TRUE(loggedContaining("GetLevelRuntimeData failed,Preload Level 4 first!"));
    EXPECT_EQ(BattleHelper::GetLevelRuntimeData(5), nullptr);
    EXPECT_EQ(BattleHelper::GetLevelRuntimeData(4), nullptr);
    EXPECT_EQ(loads, 3);
    // This overload parses a text directly and returns the data by value, without the source. The
    // text is valid JSON but an array, which is refused because a level is an object.
    EXPECT_FALSE(BattleHelper::GetLevelRuntimeData("[1, 2]").has_value());
    // A level without targets keeps its text and element kinds.
    const std::optional<LevelRuntimeData> noTargets =
        BattleHelper::GetLevelRuntimeData(readLevel("effects_steps_won.json"));
    ASSERT_TRUE(noTargets.has_value());
    EXPECT_TRUE(noTargets->MissionDatas.empty());
    EXPECT_FALSE(noTargets->ElementDatas.empty());
}

// A direction is a step of column and row, with up as row plus one. The tests are exact: {1, 1} is
// a diagonal and does not count as right.
TEST_F(BattleHelperTest, DirectionsStarsAndSortingOrders) {
    EXPECT_TRUE(BattleHelper::IsTop({0, 1}));
    EXPECT_TRUE(BattleHelper::IsDown({0, -1}));
    EXPECT_TRUE(BattleHelper::IsTopLeft({-1, 1}));
    EXPECT_TRUE(BattleHelper::IsDownRight({1, -1}));
    EXPECT_TRUE(BattleHelper::IsLeft({-1, 0}));
    EXPECT_FALSE(BattleHelper::IsRight({1, 1}));
    EXPECT_FALSE(BattleHelper::IsTopRight({1, -1}));
    EXPECT_FALSE(BattleHelper::IsDownLeft({1, -1}));

    struct Case {
        int score;
        int expected;
    };
    // A threshold is reached at its own value: with 100, 200 and 300, a score of 99 gives no star,
    // 100 gives one, 199 still one and 200 two. Scores far above the last threshold stay at three.
    for (const Case& c :
         {Case{0, 0}, Case{99, 0}, Case{100, 1}, Case{199, 1}, Case{200, 2}, Case{300, 3}, Case{100000, 3}}) {
        SCOPED_TRACE(c.score);
        EXPECT_EQ(BattleHelper::GetStar(c.score, 100, 200, 300), c.expected);
    }
    // With the flag set the order is multiplied by 20, so -479 becomes -9580, which leaves room
    // for orders between two layers. Without it the value passes through.
    EXPECT_EQ(BattleHelper::GetFormatSortingOrder(-479, true), -9580);
    EXPECT_EQ(BattleHelper::GetFormatSortingOrder(-479, false), -479);
}

// Cells are written as "(column,row)" and joined by "+". A malformed item is dropped and logged
// while the items around it are kept, and an empty text means no cells and is no error.
TEST_F(BattleHelperTest, FishExceptCellsSkipMalformedItemsWithALog) {
    struct Case {
        std::string text;
        std::vector<CoordinateInt> expected;
        bool logs;
    };
    // The empty item between two plus signs counts as malformed, as do a space inside the
    // brackets, a third number and a number too large for a 32-bit integer.
    const Case cases[] = {
        {"", {}, false},
        {"(1,2)+(3,4)", {{1, 2}, {3, 4}}, false},
        {"(0,8)", {{0, 8}}, false},
        {"(1,2)+(x,4)+(5,6)", {{1, 2}, {5, 6}}, true},
        {"(1,2)++(3,4)", {{1, 2}, {3, 4}}, true},
        {"(1;2)", {}, true},
        {"(1,2,3)", {}, true},
        {"(99999999999,1)", {}, true},
        {"( 1,2)", {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The captured lines pile up over the whole test, so they are cleared for each row;
        // otherwise one bad row would make the later ones look as if they had logged.
        logged_.clear();
        const std::vector<CoordinateInt> cells = BattleHelper::ParseFishExceptPos(c.text);
        // Asserted before the loop, because the loop indexes the expected cells by the size of the
        // result.
        ASSERT_EQ(cells.size(), c.expected.size());
        for (std::size_t i = 0; i < cells.size(); ++i) {
            EXPECT_EQ(cells[i].column, c.expected[i].column);
            EXPECT_EQ(cells[i].row, c.expected[i].row);
        }
        EXPECT_EQ(!logged_.empty(), c.logs);
    }
}

// Both ends of the range belong to it: 10 to 20 contains 10 and 20 but neither 9 nor 21. An end of
// -1 removes the upper limit and leaves the lower one in force.
TEST_F(BattleHelperTest, GoldStageRangeNeedsTwoIntegersAndEndMinusOneIsOpen) {
    const std::optional<BattleHelper::GoldStageRange> closed = BattleHelper::ParseGoldStageRange("10", "20");
    ASSERT_TRUE(closed.has_value());
    EXPECT_FALSE(closed->contains(9));
    EXPECT_TRUE(closed->contains(10));
    EXPECT_TRUE(closed->contains(20));
    EXPECT_FALSE(closed->contains(21));
    const std::optional<BattleHelper::GoldStageRange> open = BattleHelper::ParseGoldStageRange("10", "-1");
    ASSERT_TRUE(open.has_value());
    EXPECT_TRUE(open->contains(100000));
    EXPECT_FALSE(open->contains(9));
    // The whole text must be an integer, so "10.5" and "20x" are refused instead of being cut to
    // their leading digits. An empty start is refused even when the end is open.
    for (const auto& [start, end] : std::vector<std::pair<std::string, std::string>>{
             {"ten", "20"}, {"10", ""}, {"", "-1"}, {"10.5", "20"}, {"10", "20x"}}) {
        SCOPED_TRACE(start + ".." + end);
        EXPECT_FALSE(BattleHelper::ParseGoldStageRange(start, end).has_value());
    }
}

// A mission without an icon in the battle's screen data gives null and a log line, so callers have
// to check the pointer.
TEST_F(BattleHelperTest, HudIconsAreWeakAndAMissingOneIsLogged) {
    BattleUIData hud;
    EXPECT_EQ(hud.GetMissionObj(M::Mission_ColorA), nullptr);
    EXPECT_TRUE(loggedContaining("GetMissionObj失败!"));
}

// Layer numbers decide what is drawn over what, so the test pins the size of the table and sample
// values; inserting a layer in the middle shows up here.
TEST_F(BattleHelperTest, ParticleLayersAndTheLayerTable) {
    using L = EBattleOrderInLayer;
    EXPECT_EQ(kBattleOrderInLayerCount, 179);
    const std::pair<L, std::int32_t> layers[] = {
        {L::BackGround, -500},      {L::Pieces, -479},          {L::Effect_Notice_Board, -473},
        {L::MaskBack, -400},        {L::MaskPieces_Item, -380}, {L::PiecesShuffle, -311},
        {L::PiecesSlantMove, -304}, {L::Butter, -293},          {L::Potion, -291},
        {L::Canvas, -192},
    };
    for (const auto& [layer, value] : layers) EXPECT_EQ(static_cast<std::int32_t>(layer), value);

    struct Case {
        std::int32_t type;
        std::int32_t outside;  // no battle
        std::int32_t inside;   // a battle whose screen is at canvas order 100
    };
    // Some particle types are placed relative to the battle's screen: type 78 gives 100 + 11 = 111
    // and type 54 gives 100 + 2 = 102. The others keep one fixed order with or without a battle,
    // and -500, the background's layer, is what unlisted types such as 0 get.
    const Case cases[] = {
        {2, -214, -214},   {8, -253, -253},   {29, -251, -251},  {3, -500, -500},  {53, -274, -274},
        {119, -233, -233}, {140, -234, -234}, {56, -500, -500},  {54, 2, 102},     {78, -500, 111},
        {100, -500, 101},  {0, -500, -500},   {141, -500, -500}, {91, -230, -230},
    };
    // This loop has to run before the battle is created below, since creating it changes the
    // answers.
    for (const Case& c : cases) EXPECT_EQ(BattleHelper::GetOrderInLayer(c.type), c.outside) << c.type;
    BattleManager& battle = BattleManager::CreateInstance();
    battle.CurrentBattleUIData.SortingOrder = 100;
    for (const Case& c : cases) EXPECT_EQ(BattleHelper::GetOrderInLayer(c.type), c.inside) << c.type;
    // TearDown of this fixture does not quit a battle, so the test does it and leaves none for the
    // next one.
    battle.QuitGame();
}

}  // namespace battle_helper_test
}  // namespace m3
