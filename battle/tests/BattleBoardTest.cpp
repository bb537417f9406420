/*
 * Checks how the battle manager builds the tile layer, sizes and moves the cameras, joins
 * neighbouring cells into blocks and places the tutorial stencils. Apart from the corner index
 * test, which calls a static function directly, the tests run startBoard first, then enter a level
 * built from text, which hands back the manager they drive. Results are read from the scene's
 * nodes, the cameras, the log and the director, not only from the manager. Camera tours advance
 * when a test steps frames, sixty to the second, so their timing is checked by counting frames.
 */
#include "battle/BattleManager.h"
#include "battle/tests/BoardStage.h"
#include "battle/views/ChessBoardTileSprite.h"
#include "battle/views/PieceMaskSprite.h"
#include "battle/views/PieceSprite.h"

#include "platform/app/Application.h"
#include "platform/device/SystemInfo.h"

#include "engine/director/GameDirector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace m3 {
namespace battle_board_test {

using test::boardLevel;
using test::Cell;

constexpr float kTile = 0.71f;  // the shipped configuration's tile size

class BattleBoardTest : public test::BoardStage {
protected:
    // Puts the text in the stage's level table under Level_1 and then enters level 1, so the text
    // must be stored before the call to enter. The stage has to be started already.
    BattleManager& enterLevel(const std::string& text) {
        levels["Level_1"] = text;
        return enter(1);
    }
    // Gathers the direct children of TileRoot, where corners, fills and masks sit side by side.
    // Without a TileRoot the list is empty, so a test that counts the nodes fails rather than
    // crashes.
    std::vector<plat::Node*> tiles() {
        std::vector<plat::Node*> out;
        plat::Node* root = platform().scenes().activeScene().findByName("TileRoot");
        for (std::size_t i = 0; root != nullptr && i < root->childCount(); ++i)
            out.push_back(&root->child(i));
        return out;
    }
    // Expected places come from the helper's own cell mapping. The tests therefore prove where
    // things stand relative to a cell, not that the mapping itself is right.
    static plat::Vec3 point(int column, int row, float z) { return BattleHelper::GetPos(column, row, z); }
    void expectNear(plat::Vec3 got, plat::Vec3 want) {
        EXPECT_NEAR(got.x, want.x, 1e-4f);
        EXPECT_NEAR(got.y, want.y, 1e-4f);
        EXPECT_NEAR(got.z, want.z, 1e-4f);
    }
};

// One board size and the factor by which it multiplies the camera's orthographic size. The same
// factor divides the pixels a world unit takes.
struct SizeCase {
    int columns;
    int rows;
    float factor;
};

class BoardSizeTest : public BattleBoardTest, public ::testing::WithParamInterface<SizeCase> {};

// The factor multiplies both cameras alike and shrinks the pixel size. For 10 x 13 it is 1.0833,
// so the size goes from 9.6 to 10.4 and a world unit from 100 pixels to about 92.3.
TEST_P(BoardSizeTest, TheCameraWidensOnlyForBoardsBeyondTheDesignBoard) {
    const SizeCase& size = GetParam();
    startBoard();
    BattleManager& manager = enterLevel(boardLevel(size.columns, size.rows));
    EXPECT_NEAR(manager.CameraOrthographicSizeOffset(), size.factor, 1e-4f);
    EXPECT_NEAR(camera->orthographicSize(), 9.6f * size.factor, 1e-4f);
    EXPECT_NEAR(shadowCamera->orthographicSize(), 9.6f * size.factor, 1e-4f);
    EXPECT_NEAR(manager.GetSingleChessboardPixel(), 100.0f / size.factor, 1e-3f);
    manager.QuitGame();  // the release gives the cameras their size back
    EXPECT_NEAR(camera->orthographicSize(), 9.6f, 1e-4f);
}

// Both larger cases are 0.975 times the growth over 9 x 13: 10 / 9 columns gives 1.0833 and 14 /
// 13 rows gives 1.05. The 9 x 13 board itself stays at 1.0, not 0.975, so the factor does not
// shrink the view there.
INSTANTIATE_TEST_SUITE_P(Sizes, BoardSizeTest,
                         ::testing::Values(SizeCase{9, 13, 1.0f},
                                           SizeCase{10, 13, 0.975f / 0.9f},  // the column ratio: 1.0833
                                           SizeCase{9, 14, 0.975f * 14.0f / 13.0f}));  // the row ratio

class ShadowGpuTest : public BattleBoardTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(ShadowGpuTest, WeakGpusGetNoParticleShadows) {
    const std::string gpu = GetParam();
    startBoard();
    // The name must be set before the level is entered, because the shadow camera's state is
    // checked straight after entry with no further call.
    platform().systemInfo().graphicsDeviceName = gpu;
    enterLevel(boardLevel(9, 9));
    EXPECT_EQ(shadowCamera->node().activeSelf(), gpu == "Mali-G52");
}

// The second name lacks the PowerVR prefix, so recognising a weak GPU cannot depend on that word.
// The last is the one case that keeps its shadow camera.
INSTANTIATE_TEST_SUITE_P(Gpus, ShadowGpuTest,
                         ::testing::Values("PowerVR Rogue GE8320", "GE8322", "Mali-G52"));

// The origin is in pixels around (540, 960), and a tile is 71 pixels divided by the size factor.
// Here the factor is 1.0833, so a tile is about 65.5 pixels and the origin lies near (212.3, 534).
TEST_F(BattleBoardTest, TheOriginIsTheBoardsBottomLeftAroundTheScreenCentre) {
    startBoard();
    BattleManager& manager = enterLevel(boardLevel(10, 13));
    const float f = manager.CameraOrthographicSizeOffset();
    const float tile = kTile * 100.0f / f;
    EXPECT_NEAR(manager.ChessBoardLeftBottomPos().x, 540.0f - 0.5f * tile * 10.0f, 1e-2f);
    EXPECT_NEAR(manager.ChessBoardLeftBottomPos().y, 960.0f - 0.5f * tile * 13.0f, 1e-2f);
}

// A corner index describes which of the four cells meeting at a grid corner exist. Corner (c, r)
// is the bottom left of cell (c, r), so a 9 x 9 board has corners 0 to 9 on each axis.
TEST_F(BattleBoardTest, CornerIndicesOfAFullBoard) {
    auto inside = [](std::int32_t column, std::int32_t row, std::int32_t) {
        return column >= 0 && row >= 0 && column < 9 && row < 9;
    };
    struct Corner {
        int column, row, index;
    };
    // The expected values add up as weights: upper left cell 1, upper right 2, lower left 4, lower
    // right 8. Corner (0, 0) touches only its upper right cell and gives 2, corner (4, 0) has both
    // upper cells and gives 1 + 2 = 3, and an inner corner gives 15. Corner (10, 4) touches no
    // cell and gives 0.
    const Corner corners[] = {{0, 0, 2},  {9, 0, 1},  {0, 9, 8}, {9, 9, 4},  {4, 0, 3},
                              {4, 9, 12}, {0, 4, 10}, {9, 4, 5}, {4, 4, 15}, {10, 4, 0}};
    for (const Corner& corner : corners) {
        SCOPED_TRACE(std::to_string(corner.column) + "," + std::to_string(corner.row));
        EXPECT_EQ(BattleManager::GetBlockIndex(corner.column, corner.row, 0, inside), corner.index);
    }
    std::vector<std::string> asked;
    // Records the questions asked of the predicate: lower left, upper left, upper right, lower
    // right, with the extra argument passed through unchanged. Answering false each time shows
    // that a missing cell does not end the walk early.
    BattleManager::GetBlockIndex(3, 5, 7, [&](std::int32_t column, std::int32_t row, std::int32_t extra) {
        asked.push_back(std::to_string(column) + "," + std::to_string(row) + "/" + std::to_string(extra));
        return false;
    });
    EXPECT_EQ(asked, (std::vector<std::string>{"2,4/7", "2,5/7", "3,5/7", "3,4/7"}));
}

TEST_F(BattleBoardTest, TheTileLayerJoinsCornersAndMasksEveryCellWithoutATile) {
    startBoard();
    // One hole in the board's corner, one inside and one on the right edge. Only the first takes a
    // grid corner with it: the corners around the other two still touch at least one existing
    // cell.
    const std::vector<Cell> holes{{0, 0}, {4, 4}, {8, 3}};
    enterLevel(boardLevel(9, 9, holes));
    const GameDirector& director = GameDirector::getInstance();
    int corners = 0;
    int fills = 0;
    int masks = 0;
    // Counts nodes by "column,row" for fills and masks. Corners are left out, since a corner is
    // shared by up to four cells.
    std::map<std::string, int> seen;
    for (plat::Node* node : tiles()) {
        const std::string& name = node->name();
        const plat::Vec3 at = node->transform().localPosition();
        if (node->getComponent<PieceMaskSprite>() != nullptr) {
            ++masks;
            // Node names give the row first and the column second, the reverse of the argument
            // order used by the helper and the director. Mask indices run from -1 to 9, because
            // the ring lies outside the board.
            int row = 0, column = 0;
            ASSERT_EQ(std::sscanf(name.c_str(), "TileMask_%d*%d", &row, &column), 2) << name;
            EXPECT_FALSE(director.tilesExistAtColumnRow(column, row)) << name;
            expectNear(at, point(column, row, 0.0f));
            ++seen[std::to_string(column) + "," + std::to_string(row)];
            continue;
        }
        ASSERT_NE(node->getComponent<ChessBoardTileSprite>(), nullptr) << name;
        int row = 0, column = 0;
        ASSERT_EQ(std::sscanf(name.c_str(), "Tile_%d*%d", &row, &column), 2) << name;
        // Corners and fills share the component and the name pattern, so depth is what tells them
        // apart: corners lie at z = 1 and fills at z = 0.
        if (std::fabs(at.z - 1.0f) < 1e-4f) {
            ++corners;  // at the corner, below-left of the cell's centre
            expectNear(at, point(column, row, 1.0f) - plat::Vec3{kTile / 2, kTile / 2, 0.0f});
        } else {
            ++fills;
            EXPECT_TRUE(director.tilesExistAtColumnRow(column, row)) << name;
            expectNear(at, point(column, row, 0.0f));
            ++seen[std::to_string(column) + "," + std::to_string(row)];
        }
    }
    // On 9 x 9 that makes 121 nodes: 81 - 3 = 78 fills, and 40 ring cells plus 3 holes = 43 masks.
    // With 121 distinct keys in the map as well, no cell can be covered twice.
    EXPECT_EQ(fills + masks, 11 * 11);  // (columns + 2) x (rows + 2)
    EXPECT_EQ(fills, 81 - 3);
    EXPECT_EQ(masks, 40 + 3);
    EXPECT_EQ(seen.size(), 121U);  // each cell of the ring and the board once
    // Corners: 100 on the full board, less the one a corner hole leaves with no cell.
    EXPECT_EQ(corners, 100 - 1);
}

TEST_F(BattleBoardTest, TheTileLayerFollowsThePanelsHideTileSwitch) {
    startBoard();
    BattleManager& manager = enterLevel(boardLevel(9, 9));
    plat::Node* root = platform().scenes().activeScene().findByName("TileRoot");
    ASSERT_NE(root, nullptr);
    const std::size_t drawn = root->childCount();
    ASSERT_GT(drawn, 0U);
    manager.CheckHideTile();  // no panel: every switch off
    EXPECT_TRUE(root->activeSelf());
    BattleDeveloperSwitches switches;
    switches.IsHideBattleTile = true;
    BattleManager::Services().switches = &switches;
    manager.CheckHideTile();
    EXPECT_FALSE(root->activeSelf());
    // The switch works through the root's active flag, so the children survive and the layer can
    // be shown again without being rebuilt.
    EXPECT_EQ(root->childCount(), drawn);  // hidden, not taken down
    switches.IsHideBattleTile = false;
    manager.CheckHideTile();
    EXPECT_TRUE(root->activeSelf());
}

TEST_F(BattleBoardTest, JoinedAreasComeAndGoWithTheCellsAndRefuseCellsOutsideTheArray) {
    startBoard();
    BattleManager& manager = enterLevel(boardLevel(9, 9));
    std::vector<Cell> cells{{2, 2}};
    // Captures the cell list by reference, so clearing the list later changes the answer without
    // making a new predicate.
    auto exists = [&](std::int32_t column, std::int32_t row, std::int32_t) {
        for (const Cell& cell : cells)
            if (cell.column == column && cell.row == row) return true;
        return false;
    };
    // Indexed by row, then column, and holding corners rather than cells, so a 9 x 9 board needs
    // 10 x 10 entries.
    BattleManager::BlockArray area(10, std::vector<PieceSprite*>(10, nullptr));
    manager.GenerateNewBlock(2, 2, exists, "butter_", -300, &area, 0, nullptr);
    int shown = 0;
    for (const auto& line : area)
        for (PieceSprite* sprite : line) shown += sprite != nullptr ? 1 : 0;
    EXPECT_EQ(shown, 4);  // the four corners of the cell
    PieceSprite* corner = area[2][2];
    ASSERT_NE(corner, nullptr);
    EXPECT_EQ(corner->node().name(), "Block_2*2");
    EXPECT_EQ(corner->node().parent(), elementRoot);
    expectNear(corner->node().transform().localPosition(),
               point(2, 2, 1.0f) - plat::Vec3{kTile / 2, kTile / 2, 0.0f});
    // Taken while the four corner sprites are still out, so the count after removal must be lower
    // by exactly four: the sprites go back to the pool, not merely out of the array.
    const std::size_t out = pools().SpawnedCount(false);
    // The cell has to be gone from the predicate before RemoveBlock runs, since the corners are
    // judged by the cells that still exist.
    cells.clear();
    manager.RemoveBlock(2, 2, exists, "butter_", -300, &area);
    EXPECT_EQ(area[2][2], nullptr);
    EXPECT_EQ(area[3][3], nullptr);
    EXPECT_EQ(pools().SpawnedCount(false), out - 4);

    struct Refusal {
        BattleManager::BlockArray* array;
        int column, row;
        const char* log;
    };
    // Two rows of three columns. Cell (0, 2) fails on the row, as index 2 needs at least three
    // rows; cell (3, 1) has a valid row and fails on the column. A null array is refused with its
    // own message.
    BattleManager::BlockArray small(2, std::vector<PieceSprite*>(3, nullptr));
    const Refusal refusals[] = {{nullptr, 0, 0, "生成具体的块失败,array不能为空!"},
                                {&small, 0, 2, "生成具体的块失败,array行数2小于等于了目标行数2!"},
                                {&small, 3, 1, "生成具体的块失败,array列数3小于等于了目标行数3!"}};
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(refusal.log);
        // Without this, a message logged by an earlier refusal could satisfy the check for a later
        // one.
        clearLogs();
        manager.GenerateBlock(refusal.column, refusal.row, exists, "butter_", -300, refusal.array, 0,
                              nullptr);
        EXPECT_TRUE(logged(refusal.log));
    }
}

TEST_F(BattleBoardTest, ANormalBoardStartsCentredWithTheMaskedBackgroundHidden) {
    startBoard();
    // Moves the camera off centre first, so finding it at the origin afterwards shows that
    // entering the level centred it. Its depth of -10 is kept.
    camera->node().transform().setPosition({3.0f, 3.0f, -10.0f});
    BattleManager& manager = enterLevel(boardLevel(9, 9));
    EXPECT_FALSE(manager.IsMultiplyChessboard());
    EXPECT_EQ(manager.CameraCurrentCoordinate(), (CellPos{4, 4}));
    expectNear(camera->node().transform().position(), {0.0f, 0.0f, -10.0f});
    EXPECT_FALSE(maskBackground->node().activeSelf());
    bool called = false;
    manager.StartGame();
    manager.StartGameAfterLevelStart([&] { called = true; });
    EXPECT_TRUE(called);  // at once, in the same call
    EXPECT_EQ(manager.BattleStatus, EBattleStatus::BattleStatus_Running);
}

// A board taller than the 9 x 9 play window, with three focus cells the camera can travel between.
class OversizeBoardTest : public BattleBoardTest {
protected:
    // Focus list [A, B, C] over a 9 x 25 board.
    BattleManager& enterOversize() {
        startBoard();
        return enterLevel(boardLevel(9, 25, {}, {{4, 4}, {4, 12}, {4, 20}}));
    }
};

// The camera starts at C because the opening tour ends at A, while the current coordinate already
// names A. The two agree only once the tour is over.
TEST_F(OversizeBoardTest, StartsOnTheLastFocusWithTheWindowOnTheFirstAndTheBackgroundMasked) {
    BattleManager& manager = enterOversize();
    EXPECT_TRUE(manager.IsMultiplyChessboard());
    expectNear(camera->node().transform().position(), {point(4, 20, 0).x, point(4, 20, 0).y, -10.0f});
    EXPECT_EQ(manager.CameraCurrentCoordinate(), (CellPos{4, 4}));
    EXPECT_TRUE(maskBackground->node().activeSelf());
    EXPECT_NEAR(bgMask->Center().x, point(4, 20, 0).x, 1e-4f);
    EXPECT_NEAR(bgMask->Center().y, point(4, 20, 0).y, 1e-4f);
    // The mask is 9.3 tiles wide plus half a percent, about 6.64 units, so it reaches slightly
    // past the nine tiles of the window.
    EXPECT_NEAR(bgMask->Size().x, kTile * 9.3f * 1.005f, 1e-5f);
    EXPECT_NEAR(bgMask->Size().y, kTile * 9.3f * 1.005f, 1e-5f);
    EXPECT_NEAR(bgMask->clipSoftness.x, 0.005f, 1e-7f);
    // The play window: 9 x 9 around its centre.
    EXPECT_TRUE(manager.IsInBoard(0, 8));
    // Row 9 exists on this 25-row board but lies outside the window around (4, 4), which covers
    // rows 0 to 8. The check follows the window, not the whole board.
    EXPECT_FALSE(manager.IsInBoard(0, 9));
    EXPECT_FALSE(manager.IsInBoard(-1, 4));
}

TEST_F(OversizeBoardTest, TheOpeningTourVisitsBThenAAndAReleaseSpeedsItUpFiveFold) {
    BattleManager& manager = enterOversize();
    manager.StartGame();
    bool called = false;
    manager.StartGameAfterLevelStart([&] { called = true; });
    EXPECT_EQ(manager.BattleStatus, EBattleStatus::BattleStatus_LevelStart);
    ASSERT_TRUE(manager.IsCameraMoving());
    std::vector<float> ys;
    // Six samples 0.1 s apart: the first two fall within the pause and must be equal, the other
    // four must each be lower than the one before.
    for (int i = 0; i < 6; ++i) {
        frames(6);  // 0.1 s
        ys.push_back(camera->node().transform().position().y);
    }
    // A 0.2 s pause, then downwards from C towards A, never back up.
    EXPECT_FLOAT_EQ(ys[0], ys[1]);
    for (std::size_t i = 2; i < ys.size(); ++i) EXPECT_LT(ys[i], ys[i - 1]);
    // A release speeds the rest up: the time scale reaches 5 within 0.3 s.
    manager.OnTouchEnd({1.0f, 1.0f}, 0.0f);
    frames(9);  // 0.15 s
    EXPECT_GT(manager.CameraMoveTimeScale(), 1.5f);
    EXPECT_LT(manager.CameraMoveTimeScale(), 5.0f);
    frames(10);  // 0.316 s in all
    EXPECT_NEAR(manager.CameraMoveTimeScale(), 5.0f, 1e-3f);
    EXPECT_FALSE(called);
    EXPECT_TRUE(runUntil([&] { return called; }, 120));
    expectNear(camera->node().transform().position(), {point(4, 4, 0).x, point(4, 4, 0).y, -10.0f});
    EXPECT_EQ(manager.CameraCurrentCoordinate(), (CellPos{4, 4}));
    EXPECT_EQ(manager.BattleStatus, EBattleStatus::BattleStatus_Running);
    EXPECT_FALSE(manager.IsCameraMoving());
}

TEST_F(OversizeBoardTest, ATourWithoutReleasesTakesItsDistanceOverFive) {
    BattleManager& manager = enterOversize();
    manager.StartGame();
    bool called = false;
    manager.StartGameAfterLevelStart([&] { called = true; });
    // The camera covers 5 units a second after a 0.2 s pause. B is 8 tiles or 5.68 units away, so
    // it is reached after 1.336 s, which rounds to 80 frames.
    const float atB = 0.2f + 8.0f * kTile / 5.0f;
    frames(static_cast<int>(std::lround(atB * 60.0f)));
    // The tolerance is a little over one frame of travel, 5 / 60 = 0.083 units, to absorb rounding
    // to whole frames.
    EXPECT_NEAR(camera->node().transform().position().y, point(4, 12, 0).y, 0.09f);  // B on the way
    const float seconds = 0.2f + 16.0f * kTile / 5.0f;
    const int frameCount = static_cast<int>(std::ceil(seconds * 60.0f));
    // The whole tour takes 0.2 + 11.36 / 5 = 2.472 s, or 149 frames rounded up. After 146 the
    // callback must still be waiting, and after 150 it must have run, which pins the end to a few
    // frames.
    frames(frameCount - 3 - static_cast<int>(std::lround(atB * 60.0f)));
    EXPECT_FALSE(called);
    frames(4);
    EXPECT_TRUE(called);
}

TEST_F(OversizeBoardTest, ARefocusReplacingTheOpeningTourLetsItsCallbackRunFirst) {
    BattleManager& manager = enterOversize();
    manager.StartGame();
    bool called = false;
    manager.StartGameAfterLevelStart([&] { called = true; });
    // Ten frames are about 0.17 s, so the opening tour is still in its starting pause when the
    // refocus replaces it.
    frames(10);
    manager.MoveCamera(4, 12);
    EXPECT_TRUE(called);  // the opening tour ended: its steps and callback ran
    // The replaced tour's callback has run, yet the status is Pause rather than Running, because
    // the refocus holds the game until its own tour ends. The director's keep time is raised to 5
    // for that span and returns to 0 afterwards.
    EXPECT_EQ(manager.BattleStatus, EBattleStatus::BattleStatus_Pause);
    EXPECT_FLOAT_EQ(GameDirector::getInstance().getStateKeepTime(), 5.0f);
    EXPECT_TRUE(runUntil([&] { return !manager.IsCameraMoving(); }, 600));
    EXPECT_EQ(manager.BattleStatus, EBattleStatus::BattleStatus_Running);
    EXPECT_FLOAT_EQ(GameDirector::getInstance().getStateKeepTime(), 0.0f);
    EXPECT_EQ(manager.CameraCurrentCoordinate(), (CellPos{4, 12}));
}

// A refocus pauses the game itself and resumes it at the end, so the Pause status alone cannot
// show that someone else also asked for a pause. That request must outlive the tour, while the
// keep time is still cleared.
TEST_F(OversizeBoardTest, APauseAskedForDuringARefocusIsKept) {
    BattleManager& manager = enterOversize();
    manager.StartGame();
    manager.RunGame();
    manager.MoveCamera(4, 12);
    frames(5);
    manager.PauseGame();  // the pause page opens during the tour
    EXPECT_TRUE(runUntil([&] { return !manager.IsCameraMoving(); }, 600));
    EXPECT_EQ(manager.BattleStatus, EBattleStatus::BattleStatus_Pause);
    EXPECT_FLOAT_EQ(GameDirector::getInstance().getStateKeepTime(), 0.0f);
}

// One focus leaves no path to travel. Although the board counts as oversize, the callback runs
// within the call, as on a normal board.
TEST_F(BattleBoardTest, AFocusListOfOneEntryGoesRunningAtOnce) {
    startBoard();
    BattleManager& manager = enterLevel(boardLevel(9, 20, {}, {{4, 4}}));
    ASSERT_TRUE(manager.IsMultiplyChessboard());
    manager.StartGame();
    bool called = false;
    manager.StartGameAfterLevelStart([&] { called = true; });
    EXPECT_TRUE(called);
    EXPECT_EQ(manager.BattleStatus, EBattleStatus::BattleStatus_Running);
    EXPECT_EQ(manager.CameraCurrentCoordinate(), (CellPos{4, 4}));
}

// ---- Tutorial stencils ----

constexpr const char* kClippingNode = R"({"format": 1, "root": {"name": "ClippingNode",
  "components": [{"type": "Canvas"}],
  "children": [{"name": "StencilNode", "children": [{"name": "StencilImage", "rect": {"sizeDelta": [10, 10]},
     "components": [{"type": "Image"}]}]}]}})";

TEST_F(BattleBoardTest, StencilsCoverTheCellsAndATransmitterTakesTwo) {
    startBoard({{"ClippingNode", kClippingNode}});
    BattleManager& manager = enterLevel(test::readLevelFile("transmitters.json"));
    const GameDirector& director = GameDirector::getInstance();
    // A transmitter end and the cell after it in the walk (row by row, column by column).
    CellPos transmitter{-1, -1};
    // Both loops test the found column, so the search stops at the first transmitter end; without
    // the outer test a later row could replace it.
    for (int row = 0; row < 9 && transmitter.x < 0; ++row)
        for (int column = 0; column < 9 && transmitter.x < 0; ++column)
            if (director.getFixedElement(MyElement::Ele_Transmit_In, column, row) != nullptr)
                transmitter = {column, row};
    ASSERT_GE(transmitter.x, 0);
    const CellPos next{transmitter.x, transmitter.y + 1};
    // The neighbour is listed before the transmitter on purpose: the stencils come out in walk
    // order, not list order. Two for the transmitter, one for the neighbour and none for the hole
    // make three.
    manager.SetClipInfo({next, transmitter, {4, 4}}, 300);  // (4, 4) is a hole: no stencil
    std::vector<plat::Node*> images = manager.StencilImages();
    std::vector<plat::Node*> shown;
    for (plat::Node* image : images)
        if (image->activeSelf()) shown.push_back(image);
    ASSERT_EQ(shown.size(), 3U);
    expectNear(shown[0]->transform().position(), point(transmitter.x, transmitter.y, 0.0f));
    const CoordinateInt direction = director.getMoveDiretionAtTile(transmitter.x, transmitter.y);
    plat::Vec3 offset = point(transmitter.x, transmitter.y, 0.0f);
    // The transmitter's second stencil is shifted by a fifth of a tile, 0.142 units, along a
    // vertical move direction. For any other direction the expected place stays on the cell.
    if (BattleHelper::IsDown(direction)) offset.y -= 0.2f * kTile;
    if (BattleHelper::IsTop(direction)) offset.y += 0.2f * kTile;
    expectNear(shown[1]->transform().position(), offset);
    expectNear(shown[2]->transform().position(), point(next.x, next.y, 0.0f));
    EXPECT_EQ(manager.ClippingNodeSortingOrder, 300);
    // An empty list is refused and leaves the stencils as they were.
    clearLogs();
    manager.SetClipInfo({}, 500);
    EXPECT_TRUE(logged("设置阴影失败，目标列表为空!"));
    EXPECT_EQ(manager.ClippingNodeSortingOrder, 300);
    EXPECT_TRUE(shown[2]->activeSelf());
    manager.ShowClipNode(false);
    // Asks for the state in the hierarchy, which is also false when a parent is switched off, so
    // the image's own flag need not change.
    EXPECT_FALSE(shown[0]->activeInHierarchy());
}

TEST_F(BattleBoardTest, LeavingTheBattleTakesTheBackgroundAndTheClippingNodeAndHidesTheShadowCamera) {
    startBoard({{"ClippingNode", kClippingNode}});
    BattleManager& manager = enterLevel(boardLevel(9, 9));
    manager.SetClipInfo({{1, 1}}, 300);
    plat::Node* background = platform().scenes().activeScene().findByName("BackGroundParent");
    plat::Node* clip = platform().scenes().activeScene().findByName("ClippingNode");
    ASSERT_NE(background, nullptr);
    ASSERT_NE(clip, nullptr);
    // These references read as null once their nodes are destroyed, which is what the checks after
    // QuitGame rely on. A plain pointer would keep its old address and show nothing.
    const plat::Ref<plat::Node> heldBackground(*background);
    const plat::Ref<plat::Node> heldClip(*clip);
    // Switched on by hand, so that finding it off afterwards is the work of QuitGame whatever
    // state entry left it in.
    shadowCamera->node().setActive(true);
    manager.QuitGame();
    EXPECT_EQ(heldBackground.get(), nullptr);
    EXPECT_EQ(heldClip.get(), nullptr);
    EXPECT_FALSE(shadowCamera->node().activeSelf());
}

}  // namespace battle_board_test
}  // namespace m3
