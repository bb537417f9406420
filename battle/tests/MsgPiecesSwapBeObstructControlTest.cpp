/*
 * Checks the short bump a piece makes when its swap is blocked. bump posts the message with a
 * piece and a direction, and the control moves the piece's view while IsBumping reports whether
 * that piece is still under way. The tests follow the view's position through a full bump, a bump
 * cut off by a new one, a bump stopped by the piece's drop, and a piece without a view.
 */
#include "battle/MsgPiecesSwapBeObstructControl.h"

#include "battle/tests/PieceViewStage.h"

#include "core/app/DispatcherName.h"
#include "core/app/MessageDispatcher.h"

#include "platform/scene/Node.h"

#include "engine/core/EngineContext.h"
#include "engine/core/EngineMessages.h"
#include "engine/core/MsgDispatch.h"

#include <gtest/gtest.h>

#include <any>
#include <cmath>

namespace m3 {
namespace msg_pieces_swap_be_obstruct_control_test {

class MsgPiecesSwapBeObstructControlTest : public test::PieceViewStage {
protected:
    MsgPiecesSwapBeObstructControl* control() {
        for (IBattleControl* c : BattleManager::getInstance()->GetBattleControlList())
            if (auto* bump = dynamic_cast<MsgPiecesSwapBeObstructControl*>(c)) return bump;
        return nullptr;
    }
    void bump(Pieces* piece, CoordinateInt direction) {
        MsgPiecesSwapBeObstruct msg;
        msg.targetPieces = piece;
        msg.moveDirection = direction;
        EngineContext::current().msgDispatch().postMsg(msg.MsgType, msg);
    }
};

TEST_F(MsgPiecesSwapBeObstructControlTest, ABumpGoesOutAndBackTwiceAndASecondOneCompletesTheFirst) {
    enterWithPieces();
    MsgPiecesSwapBeObstructControl* bumps = control();
    ASSERT_NE(bumps, nullptr);
    Pieces* piece = pieceAt(4, 4);
    NormalPieceBase* view = viewAt(4, 4);
    ASSERT_TRUE(piece && view);
    // The place every bump has to come back to, taken before the first one moves the view.
    const plat::Vec3 rest = view->node().transform().position();
    bump(piece, {1, 0});
    float farthest = 0.0f;
    // The view goes out and comes back, so the largest offset is collected frame by frame. The
    // tolerance of 0.02 covers a peak that falls between two frames.
    for (int i = 0; i < 12; ++i) {
        frames(1);
        farthest = std::max(farthest, view->node().transform().position().x - rest.x);
    }
    EXPECT_NEAR(farthest, 0.25f, 0.02f);
    // After 12 frames the peak has been passed, but the second trip out and back keeps the bump
    // running.
    EXPECT_TRUE(bumps->IsBumping(piece->ObjUUID()));
    // A second bump lands the first at once, then starts again from rest.
    bump(piece, {0, 1});
    EXPECT_TRUE(bumps->IsBumping(piece->ObjUUID()));
    frames(40);
    EXPECT_FALSE(bumps->IsBumping(piece->ObjUUID()));
    // The second bump goes along y, so an x still off rest would mean that it had started from the
    // displaced place the first one had reached.
    EXPECT_NEAR(view->node().transform().position().x, rest.x, 1e-4f);
    EXPECT_NEAR(view->node().transform().position().y, rest.y, 1e-4f);
}

TEST_F(MsgPiecesSwapBeObstructControlTest, ThePiecesDropStopsItsBumpWhereItIs) {
    enterWithPieces();
    MsgPiecesSwapBeObstructControl* bumps = control();
    Pieces* piece = pieceAt(2, 4);
    NormalPieceBase* view = viewAt(2, 4);
    ASSERT_TRUE(bumps && piece && view);
    bump(piece, {-1, 0});
    // Four frames leave the view on its way, so that stopping it can be told from finishing.
    frames(4);
    const plat::Vec3 stopped = view->node().transform().position();
    // The bump is picked out by the piece's id, which the event carries as its payload.
    MessageDispatcher::SendMessage(nullptr, DispatcherName::PIECES_DROP, std::any(piece->ObjUUID()));
    EXPECT_FALSE(bumps->IsBumping(piece->ObjUUID()));
    frames(30);
    // The view is not taken back to rest; it stays where the event caught it.
    EXPECT_EQ(view->node().transform().position(), stopped);
    // A bump of a piece without a view is logged and nothing moves.
    Pieces* other = pieceAt(6, 6);
    // Despawning takes the view off the manager while the piece itself stays on the board.
    BattleManager::getInstance()->GetElementObject(other->ObjUUID())->Despawn(false);
    clearLogs();
    bump(other, {1, 0});
    EXPECT_TRUE(logged("has no view"));
    EXPECT_FALSE(bumps->IsBumping(other->ObjUUID()));
}

}  // namespace msg_pieces_swap_be_obstruct_control_test
}  // namespace m3
