/*
 * Flies a fish across a started board by hand: a test fills the path table, calls Play, moves time
 * on with Step, then looks at the node's position, the callback count and the flight's fields. The
 * table is held by BattleHelper and read when Play starts, so it has to be set first. A cell
 * flight takes 0.7 s, and the step lengths are chosen around that. Other tests cover a missing
 * path, an unreadable path file, and a flight cut short by disabling or hiding.
 */
#include "battle/effects/FishAnimation.h"

#include "battle/BattleHelper.h"
#include "battle/effects/FishBezierData.h"
#include "battle/tests/BoardStage.h"

#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"

#include <gtest/gtest.h>

namespace m3::test {
namespace fish_animation_test {

class FishAnimationTest : public BoardStage {
protected:
    // The fish is created last so that it becomes a root of the scene that is active once the
    // level has been entered.
    void SetUp() override {
        levels["Level_1"] = boardLevel(9, 11);
        startBoard();
        enter(1);
        fish = &platform().scenes().activeScene().createRoot("Fish").addComponent<FishAnimation>();
    }
    // The table outlives the fixture, so a path left in it would reach the next test.
    void TearDown() override { BattleHelper::SetFishBezierDatas({}); }

    // Leaves z out of the comparison.
    static void expectAt(plat::Vec3 actual, plat::Vec3 expected) {
        EXPECT_NEAR(actual.x, expected.x, 1e-4f);
        EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    }
    plat::Vec3 at() const { return fish->node().transform().position(); }

    FishAnimation* fish = nullptr;
};

TEST_F(FishAnimationTest, ACellFlightFollowsItsStoredPathAndLandsOnTheTargetCell) {
    const FishBezierData path{0, 0, 3, -2, 0.5f, 2.0f, 1.5f, -1.0f};
    // Table files the path under its offset, (3, -2), not under its cells. That is why a path
    // recorded from (0, 0) serves the flight from (2, 3) to (5, 1).
    BattleHelper::SetFishBezierDatas(FishBezierFile::Table({path}));
    ASSERT_TRUE(BattleHelper::FishBezierDatas().contains(13008));
    int calls = 0;
    fish->Play(2, 3, 5, 1, FishMixType::FishMix_None, 0, [&] { ++calls; });
    EXPECT_FLOAT_EQ(fish->_totalBezierTime, 0.7f);
    const plat::Vec3 s = BattleHelper::GetPos(2, 3, 0.0f);
    const plat::Vec3 t = BattleHelper::GetPos(5, 1, 0.0f);
    // Half of 0.7 s, so t = 0.5. The stored points are offsets from the start cell's position,
    // hence the added s below.
    fish->Step(0.35f);
    expectAt(at(), FishAnimation::CalculateCubicBezierPoint(0.5f, s, s + plat::Vec3{0.5f, 2.0f, 0.0f},
                                                            s + plat::Vec3{1.5f, -1.0f, 0.0f}, t));
    EXPECT_EQ(calls, 0);
    fish->Step(0.35f);
    expectAt(at(), t);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(fish->_isBezierActive);
    fish->Step(0.5f);
    EXPECT_EQ(calls, 1);  // once
}

TEST_F(FishAnimationTest, ATenRowFlightUsesTheEightRowPathButEndsOnItsOwnCell) {
    // Ten rows down is looked up as eight rows down with the same column offset.
    const FishBezierData eightDown{0, 0, 0, -8, 1.0f, 0.0f, -1.0f, -3.0f};
    BattleHelper::SetFishBezierDatas(FishBezierFile::Table({eightDown}));
    bool done = false;
    fish->Play(4, 10, 4, 0, FishMixType::FishMix_Bomb, 2, [&] { done = true; });
    const plat::Vec3 s = BattleHelper::GetPos(4, 10, 0.0f);
    // The stored point is added to the start as it is, not stretched by 10/8 for the longer
    // flight.
    EXPECT_EQ(fish->_bezierPos1, (s + plat::Vec3{1.0f, 0.0f, 0.0f}));
    EXPECT_FALSE(logged("贝塞尔曲线没有"));
    for (int i = 0; i < 10 && !done; ++i) fish->Step(0.1f);
    EXPECT_TRUE(done);
    expectAt(at(), BattleHelper::GetPos(4, 0, 0.0f));
}

TEST_F(FishAnimationTest, TheSixthLongFrameLandsOnTheTargetNotPastIt) {
    BattleHelper::SetFishBezierDatas(FishBezierFile::Table({{0, 0, 2, 2, 0.0f, 3.0f, 3.0f, 0.0f}}));
    int calls = 0;
    fish->Play(1, 1, 3, 3, FishMixType::FishMix_None, 0, [&] { ++calls; });
    // Five frames make 0.625 s, still short of 0.7 s, so the callback must not have come yet.
    for (int frame = 1; frame <= 5; ++frame) {
        fish->Step(0.125f);
        EXPECT_EQ(calls, 0) << frame;
    }
    fish->Step(0.125f);  // elapsed 0.75 s, t would be 1.07
    EXPECT_EQ(calls, 1);
    expectAt(at(), BattleHelper::GetPos(3, 3, 0.0f));
}

TEST_F(FishAnimationTest, AnOffsetWithoutAStoredPathStillFliesAndCallsBack) {
    BattleHelper::SetFishBezierDatas({});
    bool done = false;
    fish->Play(0, 0, 6, 9, FishMixType::FishMix_None, 0, [&] { done = true; });
    // The missing path is logged, yet the flight goes on: a caller waiting for the callback would
    // otherwise wait forever.
    EXPECT_TRUE(logged("贝塞尔曲线没有"));
    EXPECT_TRUE(fish->_isBezierActive);
    // The cap of 100 steps, 1.6 s in all, ends the loop even if the callback never comes.
    for (int i = 0; i < 100 && !done; ++i) fish->Step(0.016f);
    EXPECT_TRUE(done);
    expectAt(at(), BattleHelper::GetPos(6, 9, 0.0f));
}

TEST_F(FishAnimationTest, ThePathFileLoadsIntoTheTableAndABadOneLeavesItEmpty) {
    // Takes the JSON text itself, not a file name. The second load also shows that a failed parse
    // drops the entry loaded before it.
    BattleHelper::LoadFishBezierDatas(FishBezierFile::Write({{0, 0, 3, -2, 1, 2, 3, 4}}));
    EXPECT_EQ(BattleHelper::FishBezierDatas().size(), 1u);
    BattleHelper::LoadFishBezierDatas("[{");
    EXPECT_TRUE(BattleHelper::FishBezierDatas().empty());
    EXPECT_TRUE(logged("FishBezierConfig"));
}

TEST_F(FishAnimationTest, DisablingResetsAndAPositionFlightUsesItsComputedPoints) {
    // This overload takes positions instead of cells and computes both control points itself, so
    // the path table plays no part.
    fish->Play({4.0f, 2.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 1.0f, nullptr);
    EXPECT_EQ(fish->_bezierPos1, (plat::Vec3{4.0f, -context_.config().Cof_TileHeight, 0.0f}));
    EXPECT_EQ(fish->_bezierPos2, (plat::Vec3{4.0f, 1.0f, 0.0f}));
    fish->setEnabled(false);
    EXPECT_FALSE(fish->_isBezierActive);
    // Differs from the 0.7 s of a cell flight.
    EXPECT_FLOAT_EQ(fish->_totalBezierTime, 1.1f);
    EXPECT_EQ(fish->_bezierPos1, (plat::Vec3{}));
}

// Hidden with what holds it, a flight lands on its target and calls back once; turned off or
// hidden itself (as a pool does), it stops without calling back.
TEST_F(FishAnimationTest, AFlightHiddenWithItsParentLandsAtOnceAndOneTurnedOffStops) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*cut)(plat::Node& board, FishAnimation& fish);
        int calls;
    };
    const Case cases[] = {
        {"board hidden", [](plat::Node& board, FishAnimation&) { board.setActive(false); }, 1},
        {"turned off", [](plat::Node&, FishAnimation& f) { f.setEnabled(false); }, 0},
        {"itself hidden", [](plat::Node&, FishAnimation& f) { f.node().setActive(false); }, 0},
    };
    plat::Node& board = platform().scenes().activeScene().createRoot("Board");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first case leaves the board hidden, so it is shown again before the next flight is
        // built under it.
        board.setActive(true);
        plat::Node& node = board.createChild(c.name);
        FishAnimation& flight = node.addComponent<FishAnimation>();
        // The callback refers to this counter while the node lives on under the board, so the
        // flight has to be finished or dropped before the iteration ends.
        int calls = 0;
        flight.Play(2, 3, 5, 1, FishMixType::FishMix_None, 0, [&] { ++calls; });
        // Stops at 0.2 s of 0.7 s, well before a normal landing.
        flight.Step(0.2f);
        c.cut(board, flight);
        EXPECT_EQ(calls, c.calls);
        EXPECT_FALSE(flight._isBezierActive);
        // A stopped flight stays wherever it was cut, so a position is expected just for the one
        // that lands.
        if (c.calls > 0) expectAt(node.transform().position(), BattleHelper::GetPos(5, 1, 0.0f));
        // Undoes all three ways of cutting, whichever the case used. The 1 s step is longer than a
        // whole flight, so one that had merely been paused would land here and raise the count.
        board.setActive(true);
        node.setActive(true);
        flight.setEnabled(true);
        flight.Step(1.0f);
        EXPECT_EQ(calls, c.calls);  // nothing left to land later
    }
}

}  // namespace fish_animation_test
}  // namespace m3::test
