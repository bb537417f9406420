/*
 * Checks the arrows that show which way conveyor tiles carry pieces. One test covers the turn for
 * each direction, one follows a single reported tile from its arrow to the arrow's removal, and
 * one runs a whole road board, where the arrows appear at the start and again after idle time. The
 * arrows are counted from what the pool has out, so a returned arrow drops out of the count.
 */
#include "battle/MsgMoveLineTipsInfoControl.h"

#include "battle/tests/PieceViewStage.h"
#include "battle/views/FishFlySprites.h"

#include "platform/scene/Node.h"

#include "engine/board/MatchTile.h"
#include "engine/core/EngineContext.h"
#include "engine/core/EngineMessages.h"
#include "engine/core/MsgDispatch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace m3 {
namespace msg_move_line_tips_info_control_test {

constexpr BattleObjectType kMoveLineTips = 172;

// For a turn by t about z, z is sin(t/2) and w is cos(t/2), so twice their atan2 gives t back. At
// -90 degrees z is -0.707 and w is 0.707; atan2 gives -45 degrees, doubled to -90.
float zDegrees(plat::Quat q) {
    return 2.0f * std::atan2(q.z, q.w) * 180.0f / 3.14159265f;
}

// A board of conveyor roads (tiles that carry pieces sideways), with the arrow template.
class MsgMoveLineTipsInfoControlTest : public test::PieceViewStage {
protected:
    BattleManager& enterRoads() {
        // The level file has to be in place before the battle is entered, since that is when the
        // level is used.
        levels["Level_1"] = test::readLevelFile("holes_and_roads.json");
        return enterWithPieces({{"MoveLineTips", test::spriteViewTemplate("MoveLineTips", "MoveLineTips")}});
    }
    MsgMoveLineTipsInfoControl* control() {
        for (IBattleControl* c : BattleManager::getInstance()->GetBattleControlList())
            if (auto* tips = dynamic_cast<MsgMoveLineTipsInfoControl*>(c)) return tips;
        return nullptr;
    }
    std::vector<MoveLineTips*> arrows() {
        std::vector<MoveLineTips*> out;
        // The type is compared before the cast, so pieces and other pooled views are left out.
        for (plat::Component* c : pools().SpawnedComponents(false))
            if (pools().SpawnedType(*c) == kMoveLineTips) out.push_back(dynamic_cast<MoveLineTips*>(c));
        return out;
    }
    void tip(MatchTile& tile, Pieces* pieces) {
        MsgMoveLineTipsInfo msg;
        msg.matchTile = &tile;
        msg.pieces = pieces;
        EngineContext::current().msgDispatch().postMsg(msg.MsgType, msg);
    }
};

TEST_F(MsgMoveLineTipsInfoControlTest, TheArrowTurnsByItsTilesDirection) {
    struct Case {
        CoordinateInt direction;
        float degrees;
    };
    // The last case is a diagonal, which is none of the four straight directions and gets no turn,
    // like {0, -1}.
    const Case cases[] = {
        {{0, 1}, 180.0f}, {{0, -1}, 0.0f}, {{-1, 0}, -90.0f}, {{1, 0}, 90.0f}, {{1, -1}, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        EXPECT_EQ(MsgMoveLineTipsInfoControl::TipRotation(c.direction), c.degrees);
    }
}

TEST_F(MsgMoveLineTipsInfoControlTest, AReportedTileGetsAnArrowForASecondAndItsPieceLandsThatWay) {
    enterRoads();
    Pieces* piece = pieceAt(2, 6);
    ASSERT_NE(piece, nullptr);
    // A tile made by hand instead of one of the board's, so its direction is known: {-1, 0} gives
    // the -90 degrees of the table above and the piece's drop to the left.
    MatchTile tile(2, 6);
    tile.TileDirection = {-1, 0};
    watch.clear();
    tip(tile, piece);
    const std::vector<MoveLineTips*> shown = arrows();
    ASSERT_EQ(shown.size(), 1U);
    MoveLineTips* arrow = shown.front();
    const plat::Vec3 cell = BattleHelper::GetPos(2, 6, 0.0f);
    EXPECT_NEAR(arrow->node().transform().position().x, cell.x, 1e-4f);
    EXPECT_NEAR(arrow->node().transform().position().y, cell.y, 1e-4f);
    EXPECT_EQ(arrow->_sprite->sortingOrder(), -278 * 20);
    EXPECT_NEAR(zDegrees(arrow->node().transform().localRotation()), -90.0f, 1e-3f);
    EXPECT_TRUE(arrow->_animator.get() == nullptr || arrow->_animator->enabled());
    EXPECT_TRUE(animated("Ani_Pieces_Drop_Left"));
    // At 60 frames a second the arrow's second ends between the two checks: still there after 55
    // frames, gone after 65.
    frames(55);
    EXPECT_EQ(arrows().size(), 1U);
    frames(10);
    EXPECT_TRUE(arrows().empty());
}

TEST_F(MsgMoveLineTipsInfoControlTest, OnARoadBoardTheLinesShowAtStartAndAfterSevenIdleSeconds) {
    BattleManager& manager = enterRoads();
    MsgMoveLineTipsInfoControl* tips = control();
    ASSERT_NE(tips, nullptr);
    // The rest of the test needs a board with roads in more than one direction.
    ASSERT_TRUE(tips->IsMoveWithMultiDirection());
    manager.StartGame();
    manager.RunGame();
    EXPECT_TRUE(runUntil([&] { return !arrows().empty(); }, 60));
    // The pass ends, its arrows go, and the count starts once the engine waits for a swap.
    EXPECT_TRUE(runUntil([&] { return arrows().empty(); }, 240));
    ASSERT_TRUE(runUntil(
        [&] { return GameDirector::getInstance().MatchState() == GameState::GameState_WaitSwap; }, 600));
    frames(60);
    // Half a second is asked of the 60 frames that ran, so the exact frame on which the count
    // began does not matter.
    EXPECT_GT(tips->Timer(), 0.5f);
    EXPECT_TRUE(arrows().empty());
    // A pause starts the count again.
    manager.PauseGame();
    // One frame has to pass for the control to notice the pause.
    frames(1);
    EXPECT_EQ(tips->Timer(), 0.0f);
    manager.ResumeGame();
    // Seven seconds are 420 frames; 30 more allow for some delay.
    EXPECT_TRUE(runUntil([&] { return !arrows().empty(); }, 7 * 60 + 30));
}

}  // namespace msg_move_line_tips_info_control_test
}  // namespace m3
