/*
 * Checks how a list of moved items is carried over to their views. A test makes items by hand,
 * ties each to a piece of the board through AttachPieces, drops the piece with fall and posts the
 * list. The control finds each view by the item's id, which is why viewFor registers the views it
 * spawns. A fly's view is set to its piece's position, while an ice box's view only takes over the
 * drop state.
 */
#include "battle/MsgItemMoveControl.h"

#include "battle/tests/PieceViewStage.h"
#include "battle/views/BasicNormalPiece.h"

#include "platform/scene/Node.h"

#include "engine/blocks/ItemBase.h"
#include "engine/board/MatchDefine.h"
#include "engine/core/EngineContext.h"
#include "engine/core/EngineMessages.h"
#include "engine/core/MsgDispatch.h"
#include "engine/items/ItemFly.h"
#include "engine/items/ItemIceBox.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace m3 {
namespace msg_item_move_control_test {

constexpr BattleObjectType kPieceNormalA = 173;

// Elements riding pieces: a fly and an ice box made by hand over pieces of the board, each shown
// by a pooled piece view (which reacts to drop states) registered under the element's id.
class MsgItemMoveControlTest : public test::PieceViewStage {
protected:
    MatchUUIDCreator& ids() { return GameDirector::getInstance().getMatchDataPool().uuidCreator(); }
    // The caller gives a position away from the piece, so that a view that was moved can be told
    // from one that was left alone. Null when the pool gives no view, which the tests assert on.
    BasicNormalPiece* viewFor(const ItemBase& item, plat::Vec3 at) {
        auto* view = pools().SpawnComponent<BasicNormalPiece>(kPieceNormalA, true);
        if (view == nullptr) return nullptr;
        view->node().transform().setLocalPosition(at);
        BattleManager::getInstance()->AddElementObject(item.ObjUUID(), view);
        return view;
    }
    // The piece falls a quarter cell, straight down.
    static void fall(Pieces& piece) {
        // No engine frame runs between this and the post, so state, direction and position are all
        // set by hand. The position goes down by 0.25 and stays in its column.
        piece.DropState = DropState::DropState_Dropping;
        piece.MoveDirection = MatchDefine::CoorDirection_Bottom;
        piece.CurrentPos = MatchVec2(piece.CurrentPos.X(), piece.CurrentPos.Y() - 0.25f);
    }
    // The message only points at the list, so it may not be used after the call; the tests pass a
    // temporary that lives just as long.
    void post(const std::vector<ItemBase*>& list) {
        MsgItemMove msg;
        msg.needMoveItemList = &list;
        EngineContext::current().msgDispatch().postMsg(msg.MsgType, msg);
    }
    // Compares x and y only, so the depth of a view plays no part.
    static bool near(plat::Vec3 a, plat::Vec3 b) {
        return std::fabs(a.x - b.x) < 1e-4f && std::fabs(a.y - b.y) < 1e-4f;
    }
};

TEST_F(MsgItemMoveControlTest, AFlyIsPutWhereItsPieceIsAndAnIceBoxOnlyTakesItsDropState) {
    enterWithPieces();
    Pieces* flyPiece = pieceAt(2, 4);
    Pieces* boxPiece = pieceAt(5, 4);
    ASSERT_TRUE(flyPiece && boxPiece);
    ItemFly fly(ids(), 1);
    fly.AttachPieces = PiecesRef(flyPiece);
    ItemIceBox box(ids(), 1);
    box.AttachPieces = PiecesRef(boxPiece);
    // Both spots are off the pieces' places: the fly has to leave (-3, -3), and the box has to
    // stay at (7, 7).
    const plat::Vec3 flyAt{-3.0f, -3.0f, 0.0f}, boxAt{7.0f, 7.0f, 0.0f};
    BasicNormalPiece* flyView = viewFor(fly, flyAt);
    BasicNormalPiece* boxView = viewFor(box, boxAt);
    ASSERT_TRUE(flyView && boxView);
    fall(*flyPiece);
    fall(*boxPiece);
    post({&fly, &box});
    EXPECT_TRUE(near(flyView->node().transform().localPosition(),
                     {flyPiece->CurrentPos.X(), flyPiece->CurrentPos.Y(), 0.0f}));
    EXPECT_TRUE(near(boxView->node().transform().localPosition(), boxAt));  // its piece carries it
    for (BasicNormalPiece* view : {flyView, boxView}) {
        EXPECT_EQ(view->CurrentDropState(), EDropState::DropState_IsMoveStraight);
        // Falling views are drawn in front of resting ones: -390 * 20 is -7800, above the -9580 of
        // -479 * 20 that is expected after landing.
        EXPECT_EQ(view->_pieceSprite->sortingOrder(), -390 * 20);
    }
    // Landed: both back at rest in their own layer.
    flyPiece->DropState = DropState::DropState_None;
    boxPiece->DropState = DropState::DropState_None;
    // The same items are posted again with their pieces at rest; a view goes back only when such a
    // message reaches it.
    post({&fly, &box});
    EXPECT_EQ(flyView->CurrentDropState(), EDropState::DropState_None);
    EXPECT_EQ(boxView->_pieceSprite->sortingOrder(), -479 * 20);
}

TEST_F(MsgItemMoveControlTest, AnotherKindIsLoggedAndTheRestStillMove) {
    enterWithPieces();
    Pieces* piece = pieceAt(3, 6);
    ASSERT_NE(piece, nullptr);
    // The jam goes first in the list, so a control that gave up on an unknown kind would leave the
    // fly at (-3, -3).
    ItemBase jam(ids(), ItemTypeEnum::ItemType_Jam, 1);
    ItemFly fly(ids(), 1);
    fly.AttachPieces = PiecesRef(piece);
    BasicNormalPiece* flyView = viewFor(fly, {-3.0f, -3.0f, 0.0f});
    ASSERT_NE(flyView, nullptr);
    fall(*piece);
    // Emptied just before the post, so the line that is found belongs to this message.
    clearLogs();
    post({&jam, &fly});
    EXPECT_TRUE(logged("MsgItemMoveControl--Msg_ItemMove error,Not handle ElementType : 18"));
    EXPECT_TRUE(near(flyView->node().transform().localPosition(),
                     {piece->CurrentPos.X(), piece->CurrentPos.Y(), 0.0f}));
}

TEST_F(MsgItemMoveControlTest, AFlyWithoutAViewGetsOneMadeAndPlaced) {
    BattleManager& manager = enterWithPieces();
    Pieces* piece = pieceAt(6, 2);
    ASSERT_NE(piece, nullptr);
    ItemFly fly(ids(), 1);
    fly.AttachPieces = PiecesRef(piece);
    fall(*piece);
    // Makes sure the view found below was made by the message and not left from entering the
    // battle.
    ASSERT_EQ(manager.GetElementObject(fly.ObjUUID()), nullptr);
    post({&fly});
    BattlePieceBase* made = manager.GetElementObject(fly.ObjUUID());
    ASSERT_NE(made, nullptr);
    // The new view stands at the piece's fallen position, a quarter below where the piece started.
    EXPECT_TRUE(
        near(made->node().transform().localPosition(), {piece->CurrentPos.X(), piece->CurrentPos.Y(), 0.0f}));
    made->Despawn(true);  // before the fly it stands for goes
}

}  // namespace msg_item_move_control_test
}  // namespace m3
