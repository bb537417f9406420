/*
 * Drives a running battle with synthetic touches or mouse events and checks how they turn into
 * selections, swaps and double taps. play() sets up the device profile, the board and the
 * observer, then steps until the engine awaits a swap. After that down, move and up each turn a
 * cell into a screen point, feed the input runner and step a frame, so the manager sees every
 * event in an update of its own. Results are read from the manager's selection state and from the
 * strings the observer has recorded. The battle guide is set through a static call, so it has to
 * be cleared again after use.
 */
#include "battle/BattleGuide.h"
#include "battle/BattleManager.h"
#include "battle/BattleViewObserver.h"
#include "battle/tests/BoardStage.h"

#include "platform/app/Application.h"

#include "engine/blocks/Pieces.h"
#include "engine/board/MatchSwap.h"
#include "engine/director/GameDirector.h"
#include "engine/director/GameState.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace m3 {
namespace battle_touch_test {

using plat::DeviceProfile;
using plat::Vec2;

class MoveLog : public BattleViewObserver {
public:
    void OnStatus(EBattleStatus) override {}
    void OnSpawn(BattleObjectType) override {}
    void OnDespawn(BattleObjectType) override {}
    // Copies the name into a string of its own, since a string_view need not outlive the call.
    void OnSound(std::string_view name) override { sounds.emplace_back(name); }
    void OnVibrate(std::int32_t) override {}
    // Writes a move as "c0,r0>c1,r1", so a swap of (2,2) with (3,2) reads "2,2>3,2". A piece fired
    // by a double tap names its own cell twice, as in "6,6>6,6".
    void OnMove(std::int32_t c0, std::int32_t r0, std::int32_t c1, std::int32_t r1) override {
        moves.push_back(std::to_string(c0) + "," + std::to_string(r0) + ">" + std::to_string(c1) + "," +
                        std::to_string(r1));
    }
    std::vector<std::string> moves;
    std::vector<std::string> sounds;
};

// Reports a tutorial in progress, which is all the manager needs to apply its tutorial rules to
// touches.
class RunningGuide : public BattleGuide {
public:
    bool IsBattleGuiding() const override { return true; }
};

// A 9 x 9 battle running and awaiting a swap; touches go through the touch service.
class BattleTouchTest : public test::BoardStage {
protected:
    BattleManager& play(DeviceProfile profile = DeviceProfile::Android) {
        // Set before the board starts; down, move and up read the same profile later to choose
        // between mouse and finger.
        platform().app().setProfile(profile);
        startBoard();
        // The services hold a plain pointer to log, which is a fixture member so that it lives as
        // long as the test.
        BattleManager::SetServices({nullptr, nullptr, nullptr, &log});
        BattleManager& manager = enter(1);
        manager.StartGame();
        manager.StartGameAfterLevelStart({});
        // EXPECT rather than ASSERT, because a fatal assertion needs a function returning void and
        // this one returns the manager.
        EXPECT_TRUE(awaitSwap(manager));
        return manager;
    }
    // Steps up to 600 frames, ten seconds of game time, and answers false if the wait never comes.
    // Both conditions are needed: the engine may be in its waiting state while swapping pieces is
    // still disabled.
    bool awaitSwap(BattleManager& manager) {
        for (int i = 0; i < 600; ++i) {
            const GameDirector& director = GameDirector::getInstance();
            if (director.MatchState() == GameState::GameState_WaitSwap &&
                director.isCurrrentSwapPiecesEnable())
                return true;
            step(manager, 1);
        }
        return false;
    }
    // Runs the platform's frame first and the manager's update after it, with a fixed 1/60 s, so
    // 60 steps are one second on the manager's timers.
    void step(BattleManager& manager, int n) {
        for (int i = 0; i < n; ++i) {
            frames(1);
            manager.OnUpdate(1.0f / 60.0f);
        }
    }
    Vec2 at(const BattleManager& manager, CellPos cell) { return manager.CellScreenPosition(cell.x, cell.y); }
    // One frame each: down, moves, up (the desktop's mouse or finger 0).
    void down(BattleManager& manager, CellPos cell) {
        const Vec2 p = at(manager, cell);
        if (platform().app().profile() == DeviceProfile::Desktop) {
            // mouseDown carries no position, so the pointer has to be moved to the cell first.
            runner.input().mouseMove(p);
            runner.input().mouseDown();
        } else {
            runner.input().press(p);
        }
        step(manager, 1);
    }
    void move(BattleManager& manager, CellPos cell) {
        const Vec2 p = at(manager, cell);
        if (platform().app().profile() == DeviceProfile::Desktop)
            runner.input().mouseMove(p);
        else
            runner.input().moveTo(p);
        step(manager, 1);
    }
    void up(BattleManager& manager, CellPos cell) {
        const Vec2 p = at(manager, cell);
        if (platform().app().profile() == DeviceProfile::Desktop) {
            // The pointer is moved once more, so the release lands on the given cell even when no
            // move came before it.
            runner.input().mouseMove(p);
            runner.input().mouseUp();
        } else {
            runner.input().release(p);
        }
        step(manager, 1);
    }
    void tap(BattleManager& manager, CellPos cell) {
        down(manager, cell);
        up(manager, cell);
    }
    // A failed ASSERT leaves a test body before its own reset, and the guide it set is a local of
    // that body. Clearing it here keeps the pointer from reaching the next test.
    void TearDown() override { BattleGuide::Set(nullptr); }

    MoveLog log;
};

// Positions left of or below the board must give negative cells. Truncation towards zero would put
// a point one pixel outside into column 0, making the border react as if it were the first cell.
TEST_F(BattleTouchTest, TheLeftEdgeMapsByFloor) {
    BattleManager& manager = play();
    const float tile = 0.71f * manager.GetSingleChessboardPixel();
    const Vec2 origin = manager.ChessBoardLeftBottomPos();
    // Half a tile up is the middle of row 0, so only x decides the outcome of the cases.
    const float y = origin.y + tile * 0.5f;
    struct Case {
        float x;
        std::int32_t column;
    };
    // The result is not clamped to the board: 1.5 tiles to the left is floor(-1.5) = -2, and 9.0
    // tiles to the right is column 9, one past the last.
    const Case cases[] = {{origin.x, 0},
                          {origin.x - 1.0f, -1},
                          {origin.x - tile, -1},  // exactly one tile left
                          {origin.x - 1.5f * tile, -2},
                          {origin.x + tile * 8.99f, 8},
                          {origin.x + tile * 9.0f, 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(manager.GetTouchPosColumnRow(c.x, y).x, c.column);
        EXPECT_EQ(manager.GetTouchPosColumnRow(c.x, y).y, 0);
    }
    EXPECT_EQ(manager.GetTouchPosColumnRow(origin.x, origin.y - 1.0f).y, -1);
    // Each cell's centre maps back to its cell.
    for (CellPos cell : {CellPos{0, 0}, CellPos{8, 8}, CellPos{3, 6}}) {
        const Vec2 p = manager.CellScreenPosition(cell.x, cell.y);
        EXPECT_EQ(manager.GetTouchPosColumnRow(p.x, p.y), cell);
    }
}

// (4,2) is two columns from (2,2), so nothing is swapped, yet the drag stays armed from its
// starting cell. Coming back to the neighbour (3,2) then makes the swap.
TEST_F(BattleTouchTest, ADragAcrossTwoCellsDoesNothingAndALaterMoveSwaps) {
    BattleManager& manager = play();
    down(manager, {2, 2});
    move(manager, {4, 2});
    EXPECT_TRUE(log.moves.empty());
    move(manager, {3, 2});
    EXPECT_EQ(log.moves, (std::vector<std::string>{"2,2>3,2"}));
    // Item1 is the cell where the drag began and Item2 the one it reached.
    EXPECT_EQ(manager.LastSwapPos.Item1, (CellPos{2, 2}));
    EXPECT_EQ(manager.LastSwapPos.Item2, (CellPos{3, 2}));
    // (3,3) is next to (3,2), so a drag still armed would have a neighbour to swap with here.
    move(manager, {3, 3});  // one drag makes at most one swap
    up(manager, {3, 3});
    EXPECT_EQ(log.moves.size(), 1U);
    EXPECT_FALSE(manager.IsTagSelected());
}

// Runs its tests once per device profile, so taps by finger and by mouse are held to the same
// rules.
class TouchProfileTest : public BattleTouchTest, public ::testing::WithParamInterface<DeviceProfile> {};

TEST_P(TouchProfileTest, TapTapSwapsOnTheSecondRelease) {
    BattleManager& manager = play(GetParam());
    tap(manager, {4, 4});
    EXPECT_EQ(manager.SelectedCell(), (CellPos{4, 4}));
    EXPECT_TRUE(manager.SelectedTagObject() != nullptr && manager.SelectedTagObject()->activeSelf());
    EXPECT_EQ(log.sounds, (std::vector<std::string>{"sfx_selectpieces"}));
    down(manager, {4, 5});
    EXPECT_TRUE(log.moves.empty());  // not on the press
    up(manager, {4, 5});
    EXPECT_EQ(log.moves, (std::vector<std::string>{"4,4>4,5"}));
    EXPECT_FALSE(manager.IsTagSelected());
    // Dereferenced without a check because the tag object was found above: losing the selection
    // hides it and does not destroy it.
    EXPECT_FALSE(manager.SelectedTagObject()->activeSelf());
}

// (5,6) is not a neighbour of (1,1), so the second tap moves the selection and no swap is
// reported.
TEST_P(TouchProfileTest, TappingANonAdjacentPieceSelectsItInstead) {
    BattleManager& manager = play(GetParam());
    tap(manager, {1, 1});
    tap(manager, {5, 6});
    EXPECT_EQ(manager.SelectedCell(), (CellPos{5, 6}));
    EXPECT_TRUE(log.moves.empty());
}

// The generator supplies the last part of each test's name, "Touch" or "Mouse". GoogleTest
// requires these to be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Profiles, TouchProfileTest,
                         ::testing::Values(DeviceProfile::Android, DeviceProfile::Desktop),
                         [](const ::testing::TestParamInfo<DeviceProfile>& info) {
                             return info.param == DeviceProfile::Android ? std::string("Touch")
                                                                         : std::string("Mouse");
                         });

// A second tap on a selected bomb fires it on the release, while a normal piece tapped twice just
// stays selected. The bomb is placed by changing the effect of the piece at (6,6).
TEST_F(BattleTouchTest, ASecondTapFiresASpecialPieceAndANormalOneStaysSelected) {
    BattleManager& manager = play();
    GameDirector& director = GameDirector::getInstance();
    director.piecesAtColumnRow(6, 6)->changePiecesEffect(PiecesEffectType::PiecesEffect_Bomb);
    tap(manager, {2, 2});
    EXPECT_GT(manager.AutoHideSelectedTime(), 1000.0f);  // a normal piece never hides by itself
    tap(manager, {2, 2});
    EXPECT_EQ(manager.SelectedCell(), (CellPos{2, 2}));
    EXPECT_TRUE(log.moves.empty());
    // (6,6) is no neighbour of (2,2), so this tap takes over the selection instead of swapping.
    tap(manager, {6, 6});
    EXPECT_NEAR(manager.AutoHideSelectedTime(), 2.0f - 2.0f / 60.0f, 1e-5f);  // the press and release frames
    down(manager, {6, 6});
    EXPECT_TRUE(log.moves.empty());
    up(manager, {6, 6});
    EXPECT_EQ(log.moves, (std::vector<std::string>{"6,6>6,6"}));
    EXPECT_FALSE(manager.IsTagSelected());
}

TEST_F(BattleTouchTest, ADoubleTappableSelectionHidesAfterTwoSeconds) {
    BattleManager& manager = play();
    GameDirector::getInstance().piecesAtColumnRow(3, 3)->changePiecesEffect(
        PiecesEffectType::PiecesEffect_Bomb);
    tap(manager, {3, 3});
    ASSERT_TRUE(manager.IsTagSelected());
    // The tap already used two frames of the timer, so 115 more make 117/60 = 1.95 s. The five
    // steps after that reach 122/60, about 2.03 s, just past the limit.
    step(manager, 60 + 55);  // 1.95 s since the selection (made one frame before the release)
    EXPECT_TRUE(manager.IsTagSelected());
    step(manager, 5);
    EXPECT_FALSE(manager.IsTagSelected());
}

TEST_F(BattleTouchTest, TheLockListsRestrictAsTheTutorialsTableSays) {
    BattleManager& manager = play();
    using List = std::shared_ptr<const std::vector<CellPos>>;
    // A null list means the lock call is not made at all, which differs from locking with an empty
    // list.
    const List none;
    const List empty = std::make_shared<const std::vector<CellPos>>();
    const List listed = std::make_shared<const std::vector<CellPos>>(std::vector<CellPos>{{1, 1}});
    struct Case {
        const char* name;
        List touch, swap, doubleTap;
        bool touchAt11, touchAt22, swapAt11, swapAt22, doubleAt11, doubleAt22;
    };
    // A touch list limits touching alone, and only when it has entries. Once a swap or double-tap
    // list is set, both actions are limited to their own lists, and a list not given counts as
    // empty: with only a swap list of (1,1), no cell can be double-tapped.
    const Case cases[] = {
        {"no lists", none, none, none, true, true, true, true, true, true},
        {"empty touch area restricts nothing", empty, none, none, true, true, true, true, true, true},
        {"touch area", listed, none, none, true, false, true, true, true, true},
        {"empty swap list", none, empty, none, true, true, false, false, false, false},
        {"swap list", none, listed, none, true, true, true, false, false, false},
        {"double-tap list", none, none, listed, true, true, false, false, true, false},
        {"both lists", none, listed, empty, true, true, true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Locks stay in force until cleared, so without this each case would inherit those of the
        // case before.
        manager.ClearAllLockedPieces();
        if (c.touch) manager.LockTouchablePieces(c.touch);
        if (c.swap) manager.LockSwapOrSingleClickPieces(c.swap);
        if (c.doubleTap) manager.LockDoubleClickPieces(c.doubleTap);
        EXPECT_EQ(manager.CanTouchPieceAt(1, 1), c.touchAt11);
        EXPECT_EQ(manager.CanTouchPieceAt(2, 2), c.touchAt22);
        EXPECT_EQ(manager.CanSwapOrSingleClickPieceAt(1, 1), c.swapAt11);
        EXPECT_EQ(manager.CanSwapOrSingleClickPieceAt(2, 2), c.swapAt22);
        EXPECT_EQ(manager.CanDoubleClickPieceAt(1, 1), c.doubleAt11);
        EXPECT_EQ(manager.CanDoubleClickPieceAt(2, 2), c.doubleAt22);
    }
    // A touch area of two cells: touches elsewhere are ignored.
    manager.ClearAllLockedPieces();
    manager.LockTouchablePieces(
        std::make_shared<const std::vector<CellPos>>(std::vector<CellPos>{{1, 1}, {1, 2}}));
    tap(manager, {5, 5});
    EXPECT_FALSE(manager.IsTagSelected());
    tap(manager, {1, 1});
    EXPECT_EQ(manager.SelectedCell(), (CellPos{1, 1}));
    tap(manager, {2, 1});  // not touchable: the swap is refused and the selection dropped
    EXPECT_TRUE(log.moves.empty());
    // Selects (1,1) afresh, so the next tap on its touchable neighbour (1,2) completes a swap.
    tap(manager, {1, 1});
    tap(manager, {1, 2});
    EXPECT_EQ(log.moves, (std::vector<std::string>{"1,1>1,2"}));
}

TEST_F(BattleTouchTest, NoTouchCountsOutsideRunningOrInATutorialOutsideTheWaitForASwap) {
    BattleManager& manager = play();
    manager.PauseGame();
    tap(manager, {4, 4});
    EXPECT_FALSE(manager.IsTagSelected());
    manager.ResumeGame();
    RunningGuide guide;
    BattleGuide::Set(&guide);
    // In a tutorial a selection makes no sound, shows no tag and never hides by itself.
    const std::vector<MatchSwap>& swaps = GameDirector::getInstance().getAllSwapEnableData();
    // The pair comes from the engine's own list of possible swaps, because the test goes on to
    // need a turn that the engine resolves.
    ASSERT_FALSE(swaps.empty());
    const Pieces* a = swaps.front().PiecesA.get();
    const Pieces* b = swaps.front().PiecesB.get();
    ASSERT_TRUE(a != nullptr && b != nullptr);
    // Kept as plain cells, so the taps and messages below do not depend on where the pieces are
    // after the swap.
    const CellPos from{a->Column, a->Row};
    const CellPos to{b->Column, b->Row};
    tap(manager, from);
    EXPECT_EQ(manager.SelectedCell(), from) << from.x << "," << from.y << " " << to.x << "," << to.y;
    EXPECT_TRUE(log.sounds.empty());
    EXPECT_TRUE(manager.SelectedTagObject() == nullptr || !manager.SelectedTagObject()->activeSelf());
    EXPECT_LE(manager.AutoHideSelectedTime(), 0.0f);
    tap(manager, to);
    ASSERT_EQ(log.moves.size(), 1U) << from.x << "," << from.y << " " << to.x << "," << to.y;
    // The engine resolves the turn now: every touch is ignored.
    for (int i = 0; i < 120 && GameDirector::getInstance().MatchState() == GameState::GameState_WaitSwap; ++i)
        step(manager, 1);
    // Shows that the loop ended because the engine left its wait and not because the 120 frames
    // ran out; otherwise the ignored tap below would prove nothing.
    ASSERT_NE(GameDirector::getInstance().MatchState(), GameState::GameState_WaitSwap);
    tap(manager, {0, 0});
    EXPECT_FALSE(manager.IsTagSelected());
    // The guide is a local, so the pointer is cleared before it goes out of scope.
    BattleGuide::Set(nullptr);
}

}  // namespace battle_touch_test
}  // namespace m3
