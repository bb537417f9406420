// The board drawn through the SDL front end: golden images on a software surface, and a real
// window under Xvfb where a drag through SDL's own event queue makes the engine take a swap.

#include "battle/BattleControlBase.h"
#include "battle/BattleManager.h"
#include "battle/BattleViewObserver.h"
#include "battle/MsgSwapTipsInfoControl.h"
#include "battle/tests/BoardStage.h"
#include "battle/tests/PieceKindStage.h"
#include "battle/views/elements/ElementCurtain.h"

#include "platform/app/Application.h"
#include "platform/sdl/SdlFonts.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/sdl/TemplateSnapshot.h"
#include "platform/sdl/tests/SdlTestKit.h"

#include "engine/blocks/ItemBase.h"
#include "engine/blocks/Pieces.h"
#include "engine/board/MatchItem.h"
#include "engine/board/MatchSwap.h"
#include "engine/core/EngineMessages.h"
#include "engine/director/GameDirector.h"
#include "engine/director/GameState.h"
#include "engine/items/ItemBlackCandy.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace m3 {
namespace {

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
    // A 9 x 9 level of six colours whose middle row (row 4) starts with the given cells.
    static std::string middleRowLevel(const std::string& row4) {
        std::string element = "[";
        for (int row = 0; row < 9; ++row) {
            element += row == 0 ? "[" : ", [";
            for (int column = 0; column < 9; ++column) element += column == 0 ? "[]" : ", []";
            element += "]";
        }
        element += "]";
        return std::string(
                   R"({"eVersion": 4, "column": 9, "row": 9, "colorEnable": [1, 1, 1, 1, 1, 1, 0],)") +
               R"("element": )" + element + R"(, "color": [[], [], [], [], )" + row4 +
               R"(, [], [], [], []], "mission": [1, 300], "missionLimit": [0, 30, 1000, 3000, 6000]})";
    }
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
    BattleManager& manager = started(middleRowLevel("[0, 0, 0, 0, 0, 0, 0, 0, 0, 5, 1, 0]"));
    ASSERT_TRUE(manager.TrySwapPieces(4, 4, 5, 4));
    frames(30);
    checkGolden("board_colour_bomb_lines.png");
}

// Two fish swapped: 1.7 s later both are in the air, trails behind them, on their way to their
// targets.
TEST_F(EffectRenderTest, FishInFlight) {
    BattleManager& manager = started(middleRowLevel("[0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 2, 1]"));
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
// pieces run (road lines up, right, down and left).
TEST_F(ElementRenderTest, DirectionalHolesTurnedFourWays) {
    std::string element = "[";
    for (int row = 0; row < 9; ++row) {
        element += row == 0 ? "[" : ", [";
        for (int column = 0; column < 9; ++column) {
            std::string cell = "[]";
            if (row == 0 && column == 4) cell = "[19, 1, 45, 1, 1]";
            if (row == 4 && column == 8) cell = "[19, 1, 45, 1, 2]";
            if (row == 8 && column == 4) cell = "[19, 1, 45, 1, 3]";
            if (row == 4 && column == 0) cell = "[19, 1, 45, 1, 4]";
            element += (column == 0 ? "" : ", ") + cell;
        }
        element += "]";
    }
    element += "]";
    enterKinds(
        std::string(R"({"eVersion": 4, "column": 9, "row": 9, "colorEnable": [1, 1, 1, 1, 1, 0, 0],)") +
        R"("element": )" + element + R"(, "mission": [1, 40], "missionLimit": [0, 30, 1000, 3000, 6000]})");
    ASSERT_EQ(itemsOf(ItemTypeEnum::ItemType_CollectionHole).size(), 4U);
    frames(2);
    checkGolden("views1_directional_rest.png");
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

}  // namespace
}  // namespace m3
