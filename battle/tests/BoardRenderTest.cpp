// The board drawn through the SDL front end: golden images on a software surface, and a real
// window under Xvfb where a drag through SDL's own event queue makes the engine take a swap.

#include "battle/BattleControlBase.h"
#include "battle/BattleHelper.h"
#include "battle/BattleManager.h"
#include "battle/BattleViewObserver.h"
#include "battle/MsgSwapTipsInfoControl.h"
#include "battle/tests/BoardStage.h"
#include "battle/tests/PieceKindStage.h"
#include "battle/views/elements/ElementCurtain.h"
#include "battle/views/elements/ElementDrill.h"

#include "platform/app/Application.h"
#include "platform/scene/Camera.h"
#include "platform/sdl/SdlFonts.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/sdl/TemplateSnapshot.h"
#include "platform/sdl/tests/SdlTestKit.h"
#include "platform/ui/DrawList.h"

#include "engine/blocks/ItemBase.h"
#include "engine/blocks/Pieces.h"
#include "engine/board/MatchItem.h"
#include "engine/board/MatchSwap.h"
#include "engine/core/EngineContext.h"
#include "engine/core/EngineMessages.h"
#include "engine/director/GameDirector.h"
#include "engine/director/GameState.h"
#include "engine/items/ItemBlackCandy.h"
#include "engine/items/ItemEgg.h"
#include "engine/items/ItemIceCrusher.h"
#include "engine/items/ItemJam.h"
#include "engine/items/ItemMultiLink.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace m3 {
namespace board_render_test {

using test::boardLevel;
using test::Cell;

const std::filesystem::path kGolden = std::filesystem::path(M3_SOURCE_DIR) / "battle/tests/golden";

class BoardRenderTest : public test::BoardStage {
protected:
    void checkGolden(const std::string& file) {
        plat::Result<std::shared_ptr<SDL_Surface>> shot = plat::screenshot(platform(), *fonts);
        ASSERT_TRUE(shot.ok()) << shot.error();
        plat::test::expectGolden(*shot.value(), kGolden / file);
    }
    // Laid out with the fonts the pictures are drawn with; the platform's measurer keeps them.
    std::shared_ptr<plat::SdlFonts> fonts = plat::layOutWithSdlFonts(platform());
};

TEST_F(BoardRenderTest, ANineByNineBoardWithHoles) {
    startBoard({}, test::BoardStage::boardArt());
    levels["Level_1"] = boardLevel(9, 9, {{0, 0}, {8, 8}, {4, 4}, {3, 4}, {0, 5}});
    enter(1);
    frames(2);
    checkGolden("board_9x9_holes.png");
}

TEST_F(BoardRenderTest, AnOversizeBoardSeenOnItsLastFocus) {
    startBoard({}, test::BoardStage::boardArt());
    levels["Level_1"] = boardLevel(11, 16, {{5, 8}}, {{5, 4}, {5, 11}});
    BattleManager& manager = enter(1);
    ASSERT_TRUE(manager.IsMultiplyChessboard());
    frames(2);
    checkGolden("board_oversize_focus.png");
}

// The pieces as they ship: every kind at rest, and a frame in the middle of a swap.
class PieceRenderTest : public test::PieceKindStage {
protected:
    void checkGolden(const std::string& file) {
        plat::Result<std::shared_ptr<SDL_Surface>> shot = plat::screenshot(platform(), *fonts);
        ASSERT_TRUE(shot.ok()) << shot.error();
        plat::test::expectGolden(*shot.value(), kGolden / file);
    }
    // Laid out with the fonts the pictures are drawn with; the platform's measurer keeps them.
    std::shared_ptr<plat::SdlFonts> fonts = plat::layOutWithSdlFonts(platform());
};

TEST_F(PieceRenderTest, ABoardAtRestWithSixColoursAndEverySpecialPiece) {
    enterKinds(test::kindLevel());
    frames(2);
    checkGolden("board_pieces_at_rest.png");
}

TEST_F(PieceRenderTest, AFrameInTheMiddleOfASwap) {
    BattleManager& manager = enterKinds(test::kindLevel());
    manager.StartGame();
    bool started = false;
    manager.StartGameAfterLevelStart([&] { started = true; });
    ASSERT_TRUE(runUntil([&] { return started; }, 600));
    frames(2);
    ASSERT_TRUE(manager.TrySwapPieces(4, 5, 5, 5));
    frames(8);
    checkGolden("board_mid_swap.png");
}

TEST_F(PieceRenderTest, ANormalHintShownOnAnIdleBoard) {
    BattleManager& manager = enterKinds(boardLevel(9, 9));
    manager.StartGame();
    bool started = false;
    manager.StartGameAfterLevelStart([&] { started = true; });
    ASSERT_TRUE(runUntil([&] { return started; }, 600));
    ASSERT_TRUE(runUntil(
        [] { return GameDirector::getInstance().MatchState() == GameState::GameState_WaitSwap; }, 600));
    MsgSwapTipsInfoControl& tips = *MsgSwapTipsInfoControl::getInstance();
    ASSERT_TRUE(runUntil([&] { return tips.IsHinting(); }, 6 * 60));
    ASSERT_EQ(tips.ShownKind(), MsgSwapTipsInfoControl::HintKind::Normal);
    frames(12);  // the mover out towards its partner, the line glowing
    checkGolden("board_hint_normal.png");
}

// The match effects as they ship: a cascade, a colour bomb's lines and fish on their way.
class EffectRenderTest : public PieceRenderTest {
protected:
    BattleManager& started(const std::string& level) {
        BattleManager& manager = enterKinds(level);
        manager.StartGame();
        bool begun = false;
        manager.StartGameAfterLevelStart([&] { begun = true; });
        EXPECT_TRUE(runUntil([&] { return begun; }, 600));
        frames(2);
        return manager;
    }
};

// A third of a second after the first swap the engine takes: pieces cleared, the rest falling.
TEST_F(EffectRenderTest, AFrameInTheMiddleOfACascade) {
    BattleManager& manager = started(test::kindLevel());
    bool swapped = false;
    for (const MatchSwap& swap : GameDirector::getInstance().getAllSwapEnableData()) {
        const Pieces* a = swap.PiecesA.get();
        const Pieces* b = swap.PiecesB.get();
        if (swap.clickMatch || a == nullptr || b == nullptr) continue;
        if ((swapped = manager.TrySwapPieces(a->Column, a->Row, b->Column, b->Row))) break;
    }
    ASSERT_TRUE(swapped);
    frames(20);
    checkGolden("board_mid_cascade.png");
}

// A colour bomb swapped with a red piece: its lines reach out to every red piece.
TEST_F(EffectRenderTest, AColourBombsLinesToItsTargets) {
    BattleManager& manager = started(test::middleRowLevel("[0, 0, 0, 0, 0, 0, 0, 0, 0, 5, 1, 0]"));
    ASSERT_TRUE(manager.TrySwapPieces(4, 4, 5, 4));
    frames(30);
    checkGolden("board_colour_bomb_lines.png");
}

// Two fish swapped: 1.7 s later both are in the air, trails behind them, on their way to their
// targets.
TEST_F(EffectRenderTest, FishInFlight) {
    BattleManager& manager = started(test::middleRowLevel("[0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 2, 1]"));
    ASSERT_TRUE(manager.TrySwapPieces(4, 4, 5, 4));
    frames(100);
    checkGolden("board_fish_in_flight.png");
}

// The element views as they ship, by family: at rest and in the middle of an effect.
class ElementRenderTest : public PieceRenderTest {
protected:
    std::vector<ItemBase*> itemsOf(ItemTypeEnum kind) {
        std::vector<ItemBase*> found;
        GameDirector& director = GameDirector::getInstance();
        for (int column = 0; column < 9; ++column)
            for (int row = 0; row < 9; ++row)
                if (MatchItem* items = director.itemsAtColumnRow(column, row))
                    for (ItemBase* item : items->getWholeItems())
                        if (item != nullptr && item->ItemType == kind) found.push_back(item);
        return found;
    }
    void post(ItemTypeEnum kind, const MsgBase& msg) {
        auto* control =
            dynamic_cast<BattleControlBase*>(BattleManager::getInstance()->GetElementControl(kind));
        ASSERT_NE(control, nullptr);
        control->receiveMsg(msg.MsgType, msg);
    }
};

// Blockers: black candies with their links; mid-effect a linked candy breaks and its links go.
TEST_F(ElementRenderTest, BlockersAtRestAndALinkBreaking) {
    enterKinds(test::readLevelFile("elem_black_candy.json"));
    frames(2);
    checkGolden("views1_blockers_rest.png");
    const std::vector<ItemBase*> candies = itemsOf(ItemTypeEnum::ItemType_BlackCandy);
    ASSERT_FALSE(candies.empty());
    // The engine breaks the candy at (4, 5), the top of a column of three: its link goes with it.
    ItemBase* top = candies.front();
    for (ItemBase* candy : candies)
        if (candy->Row == 5 && candy->Column == 4) top = candy;
    const std::vector<ItemBlackCandy*> broken{static_cast<ItemBlackCandy*>(top)};
    MsgBlackCandyMatch match;
    match.blackCandyMatchList = &broken;
    post(ItemTypeEnum::ItemType_BlackCandy, match);
    frames(6);
    checkGolden("views1_blockers_mid.png");
}

// Spreaders: chocolate; mid-effect it spreads over a piece.
TEST_F(ElementRenderTest, SpreadersAtRestAndASpread) {
    enterKinds(test::readLevelFile("elem_chocolate.json"));
    frames(2);
    checkGolden("views1_spreaders_rest.png");
    const std::vector<ItemBase*> chocolate = itemsOf(ItemTypeEnum::ItemType_Chocolate);
    ASSERT_FALSE(chocolate.empty());
    MsgChocolateSpread spread;
    spread.sourceItem = chocolate.front();
    spread.newChocolate = chocolate.back();
    spread.beCoveredPieces = GameDirector::getInstance().piecesAtColumnRow(4, 4);
    ASSERT_NE(spread.beCoveredPieces, nullptr);
    post(ItemTypeEnum::ItemType_Chocolate, spread);
    frames(10);
    checkGolden("views1_spreaders_mid.png");
}

// Containers: curtains over their cells; mid-effect the last piece has come and one rolls up.
TEST_F(ElementRenderTest, ContainersAtRestAndTheCurtainRollingUp) {
    enterKinds(test::readLevelFile("elem_curtain_colours.json"));
    frames(2);
    checkGolden("views1_containers_rest.png");
    const std::vector<ItemBase*> curtains = itemsOf(ItemTypeEnum::ItemType_Curtain);
    ASSERT_FALSE(curtains.empty());
    auto* curtain =
        BattleManager::getInstance()->GetElementObject<ElementCurtain>(curtains.front()->ObjUUID());
    ASSERT_NE(curtain, nullptr);
    curtain->_leftCount = 1;
    curtain->OnPiecesCollect();
    frames(20);
    checkGolden("views1_containers_mid.png");
}

// Directional: collection holes on the four sides of a board, each turned the way its cell's
// pieces run, off the board (road lines out of it: up on the top row, which is row 8 as rows
// count upwards, right, down on row 0, and left), each half a tile from its cell that way.
TEST_F(ElementRenderTest, DirectionalHolesTurnedFourWays) {
    std::string element = "[";
    for (int row = 0; row < 9; ++row) {
        element += row == 0 ? "[" : ", [";
        for (int column = 0; column < 9; ++column) {
            std::string cell = "[]";
            if (row == 8 && column == 4) cell = "[19, 1, 45, 1, 1]";
            if (row == 4 && column == 8) cell = "[19, 1, 45, 1, 2]";
            if (row == 0 && column == 4) cell = "[19, 1, 45, 1, 3]";
            if (row == 4 && column == 0) cell = "[19, 1, 45, 1, 4]";
            element += (column == 0 ? "" : ", ") + cell;
        }
        element += "]";
    }
    element += "]";
    enterKinds(
        std::string(R"({"eVersion": 4, "column": 9, "row": 9, "colorEnable": [1, 1, 1, 1, 1, 0, 0],)") +
        R"("element": )" + element + R"(, "mission": [1, 40], "missionLimit": [0, 30, 1000, 3000, 6000]})");
    const std::vector<ItemBase*> holes = itemsOf(ItemTypeEnum::ItemType_CollectionHole);
    ASSERT_EQ(holes.size(), 4U);
    const float half = EngineContext::current().config().Cof_TileHeight / 2;
    struct Side {
        int column, row;
        plat::Vec2 offset;
        float turn;
    };
    for (const Side& side : {Side{4, 8, {0, half}, 180}, Side{8, 4, {half, 0}, 90}, Side{4, 0, {0, -half}, 0},
                             Side{0, 4, {-half, 0}, -90}}) {
        SCOPED_TRACE(std::to_string(side.column) + "," + std::to_string(side.row));
        const ItemBase* hole = nullptr;
        for (const ItemBase* item : holes)
            if (item->Column == side.column && item->Row == side.row) hole = item;
        ASSERT_NE(hole, nullptr);
        const auto* view = BattleManager::getInstance()->GetElementObject(hole->ObjUUID());
        ASSERT_NE(view, nullptr);
        const plat::Vec3 cell = BattleHelper::GetPos(side.column, side.row, 0.0f);
        const plat::Vec3 at = view->node().transform().localPosition();
        EXPECT_NEAR(at.x - cell.x, side.offset.x, 1e-4);
        EXPECT_NEAR(at.y - cell.y, side.offset.y, 1e-4);
        const plat::Quat turn = plat::Quat::fromEuler({0.0f, 0.0f, side.turn});
        const plat::Quat got = view->node().transform().localRotation();
        EXPECT_NEAR(std::abs(turn.x * got.x + turn.y * got.y + turn.z * got.z + turn.w * got.w), 1.0f, 1e-4);
    }
    frames(2);
    checkGolden("views1_directional_rest.png");
}

// The second half of the element views, by family, on boards laid out for the picture: 9 x 9 of
// five colours with the given cells ("[code, level, ...]" by column and row).
class ElementFamilyRenderTest : public ElementRenderTest {
protected:
    static std::string levelOf(const std::map<std::pair<int, int>, std::string>& cells) {
        std::string element = "[";
        for (int row = 0; row < 9; ++row) {
            element += row == 0 ? "[" : ", [";
            for (int column = 0; column < 9; ++column) {
                const auto it = cells.find({column, row});
                element += (column == 0 ? "" : ", ") + (it != cells.end() ? it->second : std::string("[]"));
            }
            element += "]";
        }
        element += "]";
        return std::string(
                   R"({"eVersion": 4, "column": 9, "row": 9, "colorEnable": [1, 1, 1, 1, 1, 0, 0],)") +
               R"("element": )" + element +
               R"(, "mission": [1, 40], "missionLimit": [0, 30, 1000, 3000, 6000]})";
    }
    ItemBase* at(ItemTypeEnum kind, int column, int row) {
        for (ItemBase* item : itemsOf(kind))
            if (item->Column == column && item->Row == row) return item;
        return nullptr;
    }
    void hit(ItemBase* item, int levelAfter) {
        ASSERT_NE(item, nullptr);
        item->setItemLevel(levelAfter);
        MsgItemMatch match;
        match.matchItem = item;
        match.matchType = MatchTypeEnum::MatchType_Normal;
        post(item->ItemType, match);
    }
};

// Blockers and layers: ice cakes of three levels, snow of five, three and one, a vine and an ice
// brick over ice, hard stones and honey of two levels; mid-effect the snow steps from 5 to 4 and
// the thick ice cake from 3 to 2, their bursts on the way.
TEST_F(ElementFamilyRenderTest, BlockersAndLayersAtRestAndTwoHits) {
    enterKinds(levelOf({{{1, 6}, "[14, 1]"},
                        {{2, 6}, "[14, 2]"},
                        {{3, 6}, "[14, 3]"},
                        {{5, 6}, "[15, 5]"},
                        {{6, 6}, "[15, 3]"},
                        {{7, 6}, "[15, 1]"},
                        {{1, 4}, "[14, 1, 16, 1, 0]"},
                        {{3, 4}, "[14, 1, 36, 1]"},
                        {{5, 4}, "[43, 1]"},
                        {{7, 4}, "[43, 1]"},
                        {{1, 2}, "[40, 2]"},
                        {{2, 2}, "[40, 2]"},
                        {{3, 2}, "[40, 1]"},
                        {{4, 2}, "[40, 1]"}}));
    ASSERT_EQ(itemsOf(ItemTypeEnum::ItemType_IceCake).size(), 5U);
    ASSERT_EQ(itemsOf(ItemTypeEnum::ItemType_Snow).size(), 3U);
    frames(2);
    checkGolden("views2_blockers_rest.png");
    hit(at(ItemTypeEnum::ItemType_Snow, 5, 6), 4);
    hit(at(ItemTypeEnum::ItemType_IceCake, 3, 6), 2);
    frames(6);
    checkGolden("views2_blockers_mid.png");
}

// Spreaders: jam, white chocolate, marshmallow lumps and lumps under their nets; mid-effect jam
// grows onto a cell again: the splash and the growth show, the cover not yet.
TEST_F(ElementFamilyRenderTest, SpreadersAtRestAndJamSpreading) {
    enterKinds(levelOf({{{1, 6}, "[34, 1]"},
                        {{2, 6}, "[34, 1]"},
                        {{3, 6}, "[34, 1]"},
                        {{5, 6}, "[31, 1]"},
                        {{7, 6}, "[31, 1]"},
                        {{1, 3}, "[38, 1]"},
                        {{2, 3}, "[38, 1]"},
                        {{5, 3}, "[38, 2]"},
                        {{6, 3}, "[38, 2]"}}));
    ASSERT_EQ(itemsOf(ItemTypeEnum::ItemType_Jam).size(), 3U);
    frames(2);
    checkGolden("views2_spreaders_rest.png");
    ItemBase* jam = at(ItemTypeEnum::ItemType_Jam, 3, 6);
    ASSERT_NE(jam, nullptr);
    BattlePieceBase* cover = BattleManager::getInstance()->GetElementObject(jam->ObjUUID());
    ASSERT_NE(cover, nullptr);
    cover->Despawn(true);
    BattleManager::getInstance()->RemoveElementObject(cover);
    MsgCreateJam grow(static_cast<ItemJam*>(jam));
    post(ItemTypeEnum::ItemType_Jam, grow);
    frames(12);
    ASSERT_EQ(BattleManager::getInstance()->GetElementObject(jam->ObjUUID()), nullptr) << "still growing";
    checkGolden("views2_spreaders_mid.png");
}

// Containers and holders: a jelly cake, a potion rack, a safe box, eggs of three levels and an ice
// box; mid-effect the level-1 egg hatches and its jumps are in the air towards four cells.
TEST_F(ElementFamilyRenderTest, ContainersAtRestAndAnEggsJumpsInTheAir) {
    enterKinds(levelOf({{{1, 6}, "[33, 2]"},
                        {{5, 6}, "[60, 1, 2, 5, 0, 3]"},
                        {{1, 3}, "[59, 3]"},
                        {{5, 3}, "[25, 3]"},
                        {{7, 3}, "[25, 2]"},
                        {{4, 1}, "[25, 1]"},
                        {{7, 6}, "[14, 1, 53, 1]"}}));
    ASSERT_EQ(itemsOf(ItemTypeEnum::ItemType_Egg).size(), 3U);
    frames(2);
    checkGolden("views2_containers_rest.png");
    ItemBase* egg = at(ItemTypeEnum::ItemType_Egg, 4, 1);
    ASSERT_NE(egg, nullptr);
    GameDirector& director = GameDirector::getInstance();
    std::vector<Pieces*> pieces;
    for (const auto& [column, row] : std::vector<std::pair<int, int>>{{0, 0}, {8, 0}, {0, 8}, {8, 8}})
        if (Pieces* p = director.piecesAtColumnRow(column, row)) pieces.push_back(p);
    ASSERT_EQ(pieces.size(), 4U);
    MsgItemEggBrood brood;
    brood.itemEgg = static_cast<ItemEgg*>(egg);
    brood.replaceList = &pieces;
    post(ItemTypeEnum::ItemType_Egg, brood);
    const double t = EngineContext::current().config().Cof_EggBroodWaitTime;
    frames(static_cast<int>(t * 0.4 * 60));  // half-way up the jump
    checkGolden("views2_containers_mid.png");
}

// Directional: drills facing two ways and ice crushers facing three ways with their bars;
// mid-effect a drill has collected its last piece and is on its way off, and a crusher's bar is
// half-way through shrinking by one cell.
TEST_F(ElementFamilyRenderTest, DirectionalAtRestAndADrillLeavingAndABarShrinking) {
    enterKinds(levelOf({{{1, 2}, "[64, 1, 1, 1, 8, 1]"},
                        {{7, 6}, "[64, 1, 3, 1, 8, 2]"},
                        {{0, 1}, "[72, 2, 2]"},
                        {{8, 2}, "[72, 3, 4]"},
                        {{4, 4}, "[72, 1, 1]"}}));
    const std::vector<ItemBase*> drills = itemsOf(ItemTypeEnum::ItemType_Drill);
    const std::vector<ItemBase*> crushers = itemsOf(ItemTypeEnum::ItemType_IceCrusher);
    ASSERT_FALSE(drills.empty());
    ASSERT_FALSE(crushers.empty());
    frames(2);
    // Each drill's count is drawn on the drill, within a cell's height.
    const float tile =
        plat::Camera::mainView(platform()).pixelsPerUnit() * EngineContext::current().config().Cof_TileHeight;
    int counts = 0;
    for (const ItemBase* item : drills) {
        const auto* view = BattleManager::getInstance()->GetElementObject<ElementDrill>(item->ObjUUID());
        if (view == nullptr || !view->_countText.alive()) continue;
        const plat::Rect count = plat::screenRectOf(platform(), view->_countText.get()->node());
        const plat::Vec2 at =
            plat::Camera::mainView(platform()).worldToScreen(view->node().transform().position());
        EXPECT_LE(count.height, tile);
        EXPECT_LE(std::abs(count.center().x - at.x), tile);
        EXPECT_LE(std::abs(count.center().y - at.y), tile);
        ++counts;
    }
    EXPECT_EQ(counts, 2);
    checkGolden("views2_directional_rest.png");
    ElementDrill* drill = nullptr;
    for (const ItemBase* item : drills)
        if (drill == nullptr)
            drill = BattleManager::getInstance()->GetElementObject<ElementDrill>(item->ObjUUID());
    ASSERT_NE(drill, nullptr);
    drill->_leftCount = 1;
    drill->OnPiecesCollect();
    frames(40);  // "move_prepare" over, the move begun
    ASSERT_TRUE(drill->_drillFlyTween.isActive());
    ItemIceCrusher* crusher = nullptr;
    for (ItemBase* item : crushers)
        if (static_cast<ItemIceCrusher*>(item)->RemainIceCount >= 2)
            crusher = static_cast<ItemIceCrusher*>(item);
    ASSERT_NE(crusher, nullptr);
    crusher->RemainIceCount -= 1;
    MsgIceCrusherWork work;
    work.itemIceCrusher = crusher;
    post(ItemTypeEnum::ItemType_IceCrusher, work);
    frames(static_cast<int>(EngineContext::current().config().Cof_MatchTime_ItemIceCrusher * 1.6 * 60 / 2));
    checkGolden("views2_directional_mid.png");
}

// Two-by-two boxes at two levels each and drills of two colours: a bowling alley still shut beside
// one opened and hit down to three pins, a safe box of five bolts beside one of two, a yellow
// drill and a green one.
TEST_F(ElementFamilyRenderTest, BoxesShowTheirLevelsAndDrillsTheirColours) {
    enterKinds(levelOf({{{1, 7}, "[67, 6]"},
                        {{5, 7}, "[67, 6]"},
                        {{1, 3}, "[59, 5]"},
                        {{5, 3}, "[59, 2]"},
                        {{4, 1}, "[64, 1, 1, 2, 8, 1]"},
                        {{4, 5}, "[64, 1, 1, 3, 8, 1]"}}));
    ItemBase* opened = nullptr;
    for (ItemBase* item : itemsOf(ItemTypeEnum::ItemType_Bowling)) {
        const auto* part = dynamic_cast<const ItemMultiLink*>(item);
        if (part != nullptr && part->isReality() && item->Column >= 4) opened = item;
    }
    ASSERT_NE(opened, nullptr);
    ASSERT_EQ(itemsOf(ItemTypeEnum::ItemType_SafeBox).size(), 8U);
    ASSERT_EQ(itemsOf(ItemTypeEnum::ItemType_Drill).size(), 4U);
    frames(2);
    hit(opened, 6);  // the door opens
    frames(60);
    hit(opened, 3);  // a strong hit takes three pins at once
    frames(120);
    checkGolden("views2_levels_colours.png");
}

class SwapWatch : public BattleViewObserver {
public:
    void OnStatus(EBattleStatus) override {}
    void OnSpawn(BattleObjectType) override {}
    void OnDespawn(BattleObjectType) override {}
    void OnSound(std::string_view) override {}
    void OnVibrate(std::int32_t) override {}
    void OnMove(std::int32_t c0, std::int32_t r0, std::int32_t c1, std::int32_t r1) override {
        move = std::to_string(c0) + "," + std::to_string(r0) + ">" + std::to_string(c1) + "," +
               std::to_string(r1);
    }
    std::string move;
};

// A battle stage in a window: the test fixture's stage is built by hand, as this runs in a child.
class WindowStage : public test::BoardStage {
public:
    void TestBody() override {}
    std::string run() {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        if (!platform().app().setScreenSize(540, 960)) return "screen size refused";
        const std::shared_ptr<plat::SdlFonts> fonts = plat::layOutWithSdlFonts(platform());
        startBoard({}, test::BoardStage::boardArt());
        BattleManager::SetServices({nullptr, nullptr, nullptr, &watch});
        plat::SdlWindow window(platform(), *fonts, "m3 board window test");
        if (!window.ok()) return window.error();
        BattleManager& manager = enter(1);
        manager.StartGame();
        manager.StartGameAfterLevelStart({});
        auto frame = [&] {
            window.pumpEvents();
            frames(1);
            manager.OnUpdate(1.0f / 60.0f);
            window.present();
        };
        for (int i = 0; i < 300 && GameDirector::getInstance().MatchState() != GameState::GameState_WaitSwap;
             ++i)
            frame();
        if (GameDirector::getInstance().MatchState() != GameState::GameState_WaitSwap)
            return "the engine never awaited a swap";
        const plat::Vec2 from = manager.CellScreenPosition(4, 4);
        const plat::Vec2 to = manager.CellScreenPosition(5, 4);
        const auto sdlY = [](float y) { return 960 - static_cast<int>(y); };  // SDL's y runs down
        plat::test::pushMouse(window.windowId(), SDL_MOUSEMOTION, static_cast<int>(from.x), sdlY(from.y));
        plat::test::pushMouse(window.windowId(), SDL_MOUSEBUTTONDOWN, static_cast<int>(from.x), sdlY(from.y));
        for (int i = 0; i < 3; ++i) frame();
        if (!watch.move.empty()) return "a swap before the drag";
        plat::test::pushMouse(window.windowId(), SDL_MOUSEMOTION, static_cast<int>(to.x), sdlY(to.y));
        for (int i = 0; i < 3; ++i) frame();
        plat::test::pushMouse(window.windowId(), SDL_MOUSEBUTTONUP, static_cast<int>(to.x), sdlY(to.y));
        for (int i = 0; i < 3; ++i) frame();
        if (watch.move != "4,4>5,4") return "the engine took \"" + watch.move + "\", not the drag 4,4>5,4";
        return "";
    }
    SwapWatch watch;
};

TEST(BoardWindowTest, ADragInARealWindowMakesTheEngineTakeTheSwap) {
    plat::test::Xvfb server(600, 800);
    if (!server.running()) GTEST_SKIP() << "no window test: " << server.why();
    plat::test::expectPassesInAWindowProcess(server, [] {
        WindowStage stage;
        return stage.run();
    });
}

// A board at rest in a window with the game's own renderer (no driver named): frames paced at
// 60 a second for 5 s, as the game runs them. An unchanged frame is not presented, so the
// process (with any threads the GL driver starts) spends under a fifth of a core. Counted in CPU
// time, which a loaded machine does not stretch as it does wall time.
class IdleWindowStage : public test::BoardStage {
public:
    void TestBody() override {}
    std::string run() {
        if (!platform().app().setScreenSize(540, 960)) return "screen size refused";
        const std::shared_ptr<plat::SdlFonts> fonts = plat::layOutWithSdlFonts(platform());
        startBoard({}, test::BoardStage::boardArt());
        plat::SdlWindow window(platform(), *fonts, "m3 board at rest");
        if (!window.ok()) return window.error();
        BattleManager& manager = enter(1);
        manager.StartGame();
        manager.StartGameAfterLevelStart({});
        auto frame = [&] {
            window.pumpEvents();
            frames(1);
            manager.OnUpdate(1.0f / 60.0f);
            window.present();
        };
        for (int i = 0; i < 300 && GameDirector::getInstance().MatchState() != GameState::GameState_WaitSwap;
             ++i)
            frame();
        if (GameDirector::getInstance().MatchState() != GameState::GameState_WaitSwap)
            return "the engine never awaited a swap";
        for (int i = 0; i < 120; ++i) frame();  // the board's arrival settled
        const auto cpu = [] {
            timespec t{};
            clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
            return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
        };
        using Steady = std::chrono::steady_clock;
        const double cpuBefore = cpu();
        const Steady::time_point start = Steady::now();
        Steady::time_point next = start;
        int frames = 0;
        while (Steady::now() - start < std::chrono::seconds(5)) {
            frame();
            ++frames;
            next += std::chrono::microseconds(16667);
            if (next > Steady::now()) std::this_thread::sleep_until(next);
        }
        const double wall = std::chrono::duration<double>(Steady::now() - start).count();
        const double cores = (cpu() - cpuBefore) / wall;
        std::fprintf(stderr, "board at rest: %d frames in %.2f s, %.3f cores\n", frames, wall, cores);
        if (cores >= 0.2) return "the window at rest used " + std::to_string(cores) + " cores";
        return "";
    }
};

TEST(BoardWindowTest, AWindowAtRestUsesUnderAFifthOfACore) {
    plat::test::Xvfb server(600, 800);
    if (!server.running()) GTEST_SKIP() << "no window test: " << server.why();
    plat::test::expectPassesInAWindowProcess(server, [] {
        IdleWindowStage stage;
        return stage.run();
    });
}

}  // namespace board_render_test
}  // namespace m3
