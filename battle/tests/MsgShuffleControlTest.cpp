/*
 * Checks how views follow a shuffle. Each test changes the engine's data, or leaves it as it is,
 * and posts the list of shuffled pieces; the control switches input off, plays the sound and moves
 * every view that is not at its piece's cell. The tests then step frames and check the path, the
 * layer and scale on the way, and when input comes back.
 */
#include "battle/MsgShuffleControl.h"

#include "battle/tests/PieceViewStage.h"
#include "battle/views/BasicNormalPiece.h"

#include "platform/scene/Node.h"

#include "engine/core/EngineContext.h"
#include "engine/core/EngineMessages.h"
#include "engine/core/MsgDispatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace m3 {
namespace msg_shuffle_control_test {

class MsgShuffleControlTest : public test::PieceViewStage {
protected:
    // The message only points at the list, so the list has to live until the post returns.
    void shuffle(const std::vector<Pieces*>& list) {
        MsgShuffle msg;
        msg.shuffleList = &list;
        EngineContext::current().msgDispatch().postMsg(msg.MsgType, msg);
    }
};

TEST_F(MsgShuffleControlTest, MovedViewsTravelRaisedAndTheFirstArrivalGivesInputBack) {
    BattleManager& manager = enterWithPieces();
    Pieces* a = pieceAt(1, 1);
    Pieces* b = pieceAt(2, 1);
    Pieces* still = pieceAt(3, 1);
    auto* viewA = manager.GetElementObject<BasicNormalPiece>(a->ObjUUID());
    auto* viewB = manager.GetElementObject<BasicNormalPiece>(b->ObjUUID());
    ASSERT_TRUE(viewA && viewB);
    // The swap changes only the pieces' data. Both views still stand at their old cells, and that
    // difference is the way they have to travel; the third piece has none.
    GameDirector::getInstance().getMatchDataPool().performSwap(*a, *b);
    std::vector<Pieces*> list{a, b, still};
    shuffle(list);
    EXPECT_FALSE(manager.IsTouchEnabled());
    EXPECT_EQ(watch.sounds, std::vector<std::string>{"sfx_shuaxin"});
    // On the way a view is drawn above the resting ones, -6220 against -9580, and slightly
    // enlarged. Both are undone on arrival.
    EXPECT_EQ(viewA->_pieceSprite->sortingOrder(), -311 * 20);
    EXPECT_NEAR(viewA->node().transform().localScale().x, 1.05f, 1e-4f);
    auto* viewStill = manager.GetElementObject<BasicNormalPiece>(still->ObjUUID());
    EXPECT_EQ(viewStill->_pieceSprite->sortingOrder(), -479 * 20);  // already at its cell
    frames(40);
    EXPECT_TRUE(manager.IsTouchEnabled());
    EXPECT_NEAR(viewA->node().transform().localPosition().x, a->CurrentPos.X(), 1e-4f);
    EXPECT_NEAR(viewB->node().transform().localPosition().x, b->CurrentPos.X(), 1e-4f);
    EXPECT_EQ(viewA->_pieceSprite->sortingOrder(), -479 * 20);
    EXPECT_NEAR(viewB->node().transform().localScale().x, 1.0f, 1e-4f);
    // Input switched off again elsewhere stays off: the second arrival does not act.
    manager.EnableTouchAndClick(false);
    frames(10);
    EXPECT_FALSE(manager.IsTouchEnabled());
}

TEST_F(MsgShuffleControlTest, AShuffledPieceBacksOffFirstAndOvershootsItsCellBeforeSettling) {
    BattleManager& manager = enterWithPieces();
    Pieces* a = pieceAt(4, 2);
    Pieces* b = pieceAt(5, 2);
    auto* viewA = manager.GetElementObject<BasicNormalPiece>(a->ObjUUID());
    ASSERT_NE(viewA, nullptr);
    const float start = viewA->node().transform().localPosition().x;
    GameDirector::getInstance().getMatchDataPool().performSwap(*a, *b);
    const float end = a->CurrentPos.X();
    // The checks below take a move to larger x: backing off then shows as an x below the start,
    // and overshooting as one above the end.
    ASSERT_GT(end, start);
    std::vector<Pieces*> list{a, b};
    shuffle(list);
    // Both extremes begin at the start position, so a view that never moves fails both
    // comparisons.
    float lowest = start, highest = start;
    for (int i = 0; i < 60; ++i) {
        frames(1);
        const float x = viewA->node().transform().localPosition().x;
        lowest = std::min(lowest, x);
        highest = std::max(highest, x);
    }
    EXPECT_LT(lowest, start - 0.01f);  // eased in and out with a back swing at both ends
    EXPECT_GT(highest, end + 0.01f);
    EXPECT_NEAR(viewA->node().transform().localPosition().x, end, 1e-4f);
}

TEST_F(MsgShuffleControlTest, AShuffleInWhichNothingMovesGivesInputBackAtOnce) {
    BattleManager& manager = enterWithPieces();
    // Both pieces are at their own cells, so no arrival will come to give input back and the
    // control has to do it itself.
    std::vector<Pieces*> list{pieceAt(0, 0), pieceAt(1, 0)};
    shuffle(list);
    // Input was on before the message too, so the sound is the proof that the shuffle was handled
    // at all.
    EXPECT_EQ(watch.sounds, std::vector<std::string>{"sfx_shuaxin"});  // it was handled
    EXPECT_TRUE(manager.IsTouchEnabled());
}

}  // namespace msg_shuffle_control_test
}  // namespace m3
