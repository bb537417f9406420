/*
 * Checks the text of the message trace, both the description of a single message and the lines
 * written to a stream. Most tests fill an engine message by hand and compare the whole string from
 * MessageTrace::describe, so a change in field order, label or number format fails here. The last
 * test instead sends messages to a MessageTrace object and reads its stream. No level is played;
 * the fixture just keeps an engine context in scope.
 */
#include "tools/m3sim/MessageTrace.h"

#include "engine/blocks/Pieces.h"
#include "engine/board/RecordScore.h"
#include "engine/core/EngineContext.h"
#include "engine/core/EngineMessages.h"
#include "engine/director/GameState.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace m3sim {
namespace message_trace_test {

using m3::MsgDispatchType;

class MessageTraceTest : public testing::Test {
protected:
    m3::EngineContext context_;
    // Built from context_, so it must stay declared after it: members are constructed in this
    // order and destroyed in reverse.
    m3::EngineContext::Scope scope_{context_};
};

// In "(2,3)t2/e4" the parts are column and row, then the piece type and the effect as enum
// numbers. piecesB is left unset and prints as a dash.
TEST_F(MessageTraceTest, PiecesShowIdCellTypeAndEffectAndAbsentOnesADash) {
    m3::Pieces piece(context_.uuidCreator());
    piece.changePiecesEffect(m3::PiecesEffectType::PiecesEffect_Bomb);
    piece.PiecesType = m3::PiecesType::PiecesType_B;
    piece.Column = 2;
    piece.Row = 3;
    const m3::Pieces* a = &piece;
    m3::MsgSwapPieces swap;
    swap.piecesA = &piece;
    swap.posA = {2, 3};
    // The id comes from the context's creator, so the expected text reads it from the piece
    // instead of fixing a number.
    swap.posB = {2, 4};
    swap.swapWithEmptyTile = true;
    EXPECT_EQ(MessageTrace::describe(swap.MsgType, swap),
              "Msg_SwapPieces a=#" + std::to_string(a->ObjUUID()) +
                  "(2,3)t2/e4 b=- from=(2,3) to=(2,4) back=0 empty=1 force=0 same=0");
}

TEST_F(MessageTraceTest, RecordsPrintTheirValuesAndListsTheirEntries) {
    m3::MsgGameOver over;
    over.victory = true;
    over.getStar = 2;
    over.finalScore = 4500;
    over.useStep = 11;
    over.remainStepCompleteMission = 4;
    EXPECT_EQ(MessageTrace::describe(over.MsgType, over),
              "Msg_GameOver victory=1 stars=2 score=4500 steps=11 remain=4 unraised=0");

    // The second entry leaves out the order and prints o0, while ScoreOrder_Middle prints o1.
    const std::vector<m3::RecordScore> gains{{1, 2, 30, m3::ScoreOrderEnum::ScoreOrder_Middle}, {4, 0, 60}};
    m3::MsgScoreUpdate score;
    score.currentScore = 90;
    score.recordList = &gains;
    EXPECT_EQ(MessageTrace::describe(score.MsgType, score),
              "Msg_ScoreUpdate score=90 gains=[30@(1,2)o1 60@(4,0)o0]");
    score.recordList = nullptr;  // a list the poster did not give
    EXPECT_EQ(MessageTrace::describe(score.MsgType, score), "Msg_ScoreUpdate score=90 gains=-");

    m3::MsgGameStateChange state;
    state.lastState = m3::GameState::GameState_Matching;
    state.nowState = m3::GameState::GameState_WaitSwap;
    EXPECT_EQ(MessageTrace::describe(state.MsgType, state), "Msg_GameStateChange from=2 to=1");
}

TEST_F(MessageTraceTest, FloatsHaveThreeDecimals) {
    m3::MsgBalloonBombMatch balloon;
    balloon.posX = 1.5f;
    // Rounds to zero at three decimals but keeps its minus sign, hence -0.000.
    balloon.posY = -0.0001f;
    EXPECT_EQ(MessageTrace::describe(balloon.MsgType, balloon), "Msg_BalloonBombMatch x=1.500 y=-0.000");
    m3::MsgUpdateSKillProgress progress;
    progress.progress = 2.0f / 3.0f;
    EXPECT_EQ(MessageTrace::describe(progress.MsgType, progress), "Msg_UpdateSkillProgress progress=0.667");
}

TEST_F(MessageTraceTest, PlainRecordsShowTheObjectIdTheyCarryAndNothingElse) {
    m3::MsgBase transmitOver(MsgDispatchType::Msg_TransmitOver);
    transmitOver.commonData = std::uint64_t{42};
    EXPECT_EQ(MessageTrace::describe(transmitOver.MsgType, transmitOver), "Msg_TransmitOver id=#42");
    const m3::MsgBase turn(MsgDispatchType::Msg_IntoNextTurn);
    EXPECT_EQ(MessageTrace::describe(turn.MsgType, turn), "Msg_IntoNextTurn");
    // A record of another type than the kind's (a poster's fault) is named, not misread.
    const m3::MsgBase wrong(MsgDispatchType::Msg_SwapPieces);
    // The kind promises a swap record but the object is a plain MsgBase, so reading swap fields
    // from it would go past the object. Only the name is printed.
    EXPECT_EQ(MessageTrace::describe(MsgDispatchType::Msg_SwapPieces, wrong), "Msg_SwapPieces");
    // 250 has no name, so the number itself is printed.
    EXPECT_EQ(MessageTrace::describe(static_cast<MsgDispatchType>(250), wrong), "Msg_250");
}

// The frame is 0 until setFrame is called, and then holds for the lines that follow.
TEST_F(MessageTraceTest, EachLineStartsWithTheFrame) {
    std::ostringstream out;
    MessageTrace trace(out);
    const m3::MsgBase turn(MsgDispatchType::Msg_IntoNextTurn);
    trace.receiveMsg(turn.MsgType, turn);
    trace.setFrame(17);
    trace.receiveMsg(turn.MsgType, turn);
    EXPECT_EQ(out.str(), "0 Msg_IntoNextTurn\n17 Msg_IntoNextTurn\n");
    EXPECT_EQ(trace.lineCount(), 2);
}

}  // namespace message_trace_test
}  // namespace m3sim
