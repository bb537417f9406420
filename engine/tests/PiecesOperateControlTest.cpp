/*
 * Plays swaps and double taps on a loaded 9 by 9 level and checks the board, the step count and
 * the messages that result. The fixture is also the message receiver: SetUp runs the level to its
 * first swap wait, repaints the board and registers last, so seen_ holds what a test's own input
 * caused. A typical test paints a few cells, asks for a swap, checks what changed at once, then
 * runs 0.02 s frames past the swap time and checks the outcome. Input refused outright posts
 * nothing, while an obstructed swap posts the attempted direction. Table tests either reload the
 * level between cases with restart() or undo their changes by hand.
 */
#include "engine/director/PiecesOperateControl.h"

#include "engine/board/MatchDataPool.h"
#include "engine/core/EngineContext.h"
#include "engine/core/EngineMessages.h"
#include "engine/core/MatchConfig.h"
#include "engine/core/MsgDispatch.h"
#include "engine/core/MsgDispatchDelegate.h"
#include "engine/director/GameDirector.h"
#include "engine/director/GameState.h"
#include "engine/items/ItemCurtain.h"
#include "engine/match/MatchControl.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace m3 {
namespace pieces_operate_control_test {

using P = PiecesType;
using E = PiecesEffectType;
using G = GameState;

// A 9 by 9 board with spawners on the top row and a hole at (8, 0); ten steps and a colour-F
// target that is never met, so the level stays open.
constexpr const char* kLevel = R"({
  "eVersion": 4,
  "column": 9,
  "row": 9,
  "colorEnable": [1, 1, 1, 1, 1, 1, 0],
  "element": [
    [[],[],[],[],[],[],[],[],[2,1]],
    [[],[],[],[],[],[],[],[],[]],
    [[],[],[],[],[],[],[],[],[]],
    [[],[],[],[],[],[],[],[],[]],
    [[],[],[],[],[],[],[],[],[]],
    [[],[],[],[],[],[],[],[],[]],
    [[],[],[],[],[],[],[],[],[]],
    [[],[],[],[],[],[],[],[],[]],
    [[1,1],[1,1],[1,1],[1,1],[1,1],[1,1],[1,1],[1,1],[1,1]]
  ],
  "mission": [6, 99],
  "missionLimit": [0, 10, 100, 200, 300]
})";

// What a receiver saw of one message.
struct Seen {
    // The default only gives the field a value; receiveMsg writes the real type into every record
    // it stores.
    MsgDispatchType type = MsgDispatchType::Msg_MatchSystem_Start;
    CoordinateInt posA;  // MsgSwapPieces cells
    CoordinateInt posB;
    bool swapBack = false;
    bool swapWithEmptyTile = false;
    bool forceSwap = false;
    CoordinateInt direction;  // MsgPiecesSwapBeObstruct
    // The moving piece (piecesA) of a swap message, or targetPieces of an obstruction; null for
    // other messages. It is not owned, and the tests only compare it with pieces they looked up
    // themselves.
    const Pieces* pieces = nullptr;
};

// A level loaded and resolved up to its first swap wait, with a board repainted so that no line
// or square stands and every cell's colour is known: (column + 2 row) mod 5 gives A..E. Colour F
// never appears in the paint; the tests use it to build their own lines.
class PiecesOperateControlTest : public testing::Test, public MsgDispatchDelegate {
protected:
    // The order matters: load, fetch the pool and control, start, settle, repaint, set the times,
    // register. Repainting before the board has settled would let the opening frames change the
    // known colours.
    void SetUp() override {
        director_ = &GameDirector::getInstance();
        const Result<> loaded = director_->loadLevelData(kLevel);
        ASSERT_TRUE(loaded.ok()) << loaded.error();
        pool_ = &director_->getMatchDataPool();
        control_ = director_->getPiecesOperateControl();
        ASSERT_NE(control_, nullptr);
        director_->gameStart();
        // The cap of 2000 frames is 40 s of game time, so a level that does not settle fails at
        // the assertion below instead of hanging the run.
        for (int frame = 0; frame < 2000 && director_->MatchState() != G::GameState_WaitSwap; ++frame) {
            director_->matchGameLoop(0.02f);
        }
        ASSERT_EQ(director_->MatchState(), G::GameState_WaitSwap);
        for (std::int32_t column = 0; column < 9; ++column) {
            for (std::int32_t row = 0; row < 9; ++row) {
                // The hole at (8, 0) holds no piece, and paint() reports a failure for an empty
                // cell, so such cells are skipped.
                if (pool_->getPiecesWithPos(column, row) != nullptr) {
                    paint(column, row, paintType(column, row));
                }
            }
        }
        // Three different times let a test tell which one is running: 0.22 s is past a forced swap
        // but not past a player's swap of 0.3 s. A case that needs other settings writes them
        // after SetUp.
        config().Cof_SwapPiecesTime = 0.3f;
        config().Cof_SwapBackPiecesTime = 0.4f;
        config().Cof_ForceSwapTime = 0.2f;
        // Registered last, so the messages of loading and of the opening frames stay out of seen_
        // and a test can count from zero.
        context_.msgDispatch().registMsgReceive(*this);
    }
    // The dispatcher belongs to context_ and has been given a reference to this fixture, so the
    // fixture takes itself off before either goes away. restart() relies on this too, to avoid
    // registering twice.
    void TearDown() override { context_.msgDispatch().removeMsgReceive(*this); }

    // Copies the fields out, so a record does not depend on the message object after the call. The
    // casts rely on msgType naming the real type of msgData; for types other than these two only
    // the type is kept.
    void receiveMsg(MsgDispatchType msgType, const MsgBase& msgData) override {
        Seen seen;
        seen.type = msgType;
        if (msgType == MsgDispatchType::Msg_SwapPieces) {
            const auto& msg = static_cast<const MsgSwapPieces&>(msgData);
            seen.posA = msg.posA;
            seen.posB = msg.posB;
            seen.swapBack = msg.swapBack;
            seen.swapWithEmptyTile = msg.swapWithEmptyTile;
            seen.forceSwap = msg.forceSwap;
            seen.pieces = msg.piecesA;
        } else if (msgType == MsgDispatchType::Msg_PiecesSwapBeObstruct) {
            const auto& msg = static_cast<const MsgPiecesSwapBeObstruct&>(msgData);
            seen.direction = msg.moveDirection;
            seen.pieces = msg.targetPieces;
        }
        seen_.push_back(seen);
    }

    // One column adds 1 and one row adds 2, modulo 5, so (4, 4) gives 12 mod 5 + 1 = 3, which is
    // C, and (5, 4) gives D. Cells one or two apart in a line differ, and so do the four cells of
    // a square. No single swap on the plain paint can therefore make a match.
    static PiecesType paintType(std::int32_t column, std::int32_t row) {
        return static_cast<PiecesType>((column + 2 * row) % 5 + 1);
    }
    // Recolours the piece in place, so pointers to it and its cell stay as they were. Leaving out
    // the effect clears any special effect. An empty cell records a test failure and returns null.
    Pieces* paint(std::int32_t column, std::int32_t row, PiecesType type, E effect = E::PiecesEffect_None) {
        Pieces* pieces = pool_->getPiecesWithPos(column, row);
        EXPECT_NE(pieces, nullptr) << column << "," << row;
        if (pieces != nullptr) {
            // The colour goes in before the effect because changing the effect may take the colour
            // away: with Cof_EffectWithColor at 2 a vertical piece painted A ends up with no
            // colour.
            pieces->PiecesType = type;
            pieces->changePiecesEffect(effect);
        }
        return pieces;
    }
    // Runs frames of 0.02 s for about the given time.
    void advance(float seconds) {
        // The small slack absorbs float rounding in the sum, so a multiple of 0.02 does not gain a
        // frame: 0.32 runs 16 frames and 0.28 runs 14.
        for (float spent = 0.0f; spent < seconds - 1e-4f; spent += 0.02f) {
            director_->matchGameLoop(0.02f);
        }
    }
    // Returns copies in order of arrival, so a result kept by a test does not change when later
    // frames add messages.
    std::vector<Seen> seenOf(MsgDispatchType type) const {
        std::vector<Seen> out;
        for (const Seen& seen : seen_) {
            if (seen.type == type) {
                out.push_back(seen);
            }
        }
        return out;
    }
    bool forbidFill(std::int32_t column, std::int32_t row) const {
        return pool_->getExistStateAtColumnRow(column, row, ChessBoardStateEnum::ChessBoardState_ForbidFill);
    }
    MatchConfig& config() { return context_.config(); }
    // A fresh level on the same context, for the next case of a table.
    void restart() {
        // Unregistering comes first so that leaving the old level and loading the next record
        // nothing. SetUp then fetches the pool and control pointers again; pieces looked up before
        // this call must not be used after it. SetUp sets only the three swap times, so a case
        // writes its other settings after restarting.
        TearDown();
        seen_.clear();
        director_->exitGame();
        SetUp();
    }
    // Frames until the turn starts (at most the given time); false when it did not.
    bool runUntilMatching(float maxSeconds) {
        // Returns on the very frame in which the state becomes Matching, so a caller can still
        // look at the queued swaps before further frames work on them.
        for (float spent = 0.0f; spent < maxSeconds; spent += 0.02f) {
            director_->matchGameLoop(0.02f);
            if (director_->MatchState() == GameState::GameState_Matching) {
                return true;
            }
        }
        return false;
    }

    EngineContext context_;
    // Declared after context_, so it is built after the context and destroyed before it; swapping
    // the two would let the scope refer to a context that is not there.
    EngineContext::Scope scope_{context_};
    // These three pointers own nothing. SetUp fills them, and fills them again on every restart.
    GameDirector* director_ = nullptr;
    MatchDataPool* pool_ = nullptr;
    PiecesOperateControl* control_ = nullptr;
    std::vector<Seen> seen_;
};

// ---- Swaps that go back, match, or are forced ----

TEST_F(PiecesOperateControlTest, SwapWithoutMatchGoesBackWithoutStepOrTurn) {
    // The pointers are taken before the swap so that the checks can follow the same two pieces
    // from cell to cell.
    Pieces* a = pool_->getPiecesWithPos(4, 4);
    Pieces* b = pool_->getPiecesWithPos(5, 4);
    const std::int32_t steps = pool_->RemainStep;

    ASSERT_TRUE(director_->trySwapPieces(4, 4, 5, 4));
    // Both messages arrive inside the call, before any frame runs, with the warning ahead of the
    // swap itself.
    ASSERT_EQ(seen_.size(), 2u);
    EXPECT_EQ(seen_[0].type, MsgDispatchType::Msg_ChessBoardWillChange);
    EXPECT_EQ(seen_[1].type, MsgDispatchType::Msg_SwapPieces);
    EXPECT_EQ(seen_[1].posA, CoordinateInt(4, 4));
    EXPECT_EQ(seen_[1].posB, CoordinateInt(5, 4));
    EXPECT_FALSE(seen_[1].swapBack);
    // Exchanged on the board at once, both cells closed to refill, no step yet.
    EXPECT_EQ(pool_->getPiecesWithPos(5, 4), a);
    EXPECT_TRUE(a->BeInSwapping && b->BeInSwapping);
    EXPECT_TRUE(forbidFill(4, 4) && forbidFill(5, 4));
    // A swap still on its way keeps the control from reporting that it is complete.
    EXPECT_FALSE(control_->handleComplete());

    advance(0.32f);  // the swap time is over: no match, back they go
    const std::vector<Seen> swaps = seenOf(MsgDispatchType::Msg_SwapPieces);
    ASSERT_EQ(swaps.size(), 2u);
    EXPECT_TRUE(swaps[1].swapBack);
    EXPECT_EQ(swaps[1].posA, CoordinateInt(5, 4));  // the reverse of the first move
    EXPECT_EQ(swaps[1].posB, CoordinateInt(4, 4));
    EXPECT_EQ(pool_->getPiecesWithPos(4, 4), a);
    // The way back still counts as the same swap being handled; it ends only after the swap-back
    // time.
    EXPECT_TRUE(control_->isCurrentSwapHandling());

    // 21 frames, just past the 0.4 s way back. Only now are the piece flags and the refill ban
    // lifted.
    advance(0.42f);
    EXPECT_FALSE(control_->isCurrentSwapHandling());
    EXPECT_FALSE(a->BeInSwapping || b->BeInSwapping);
    EXPECT_FALSE(forbidFill(4, 4) || forbidFill(5, 4));
    EXPECT_EQ(pool_->RemainStep, steps);
    EXPECT_EQ(director_->MatchState(), G::GameState_WaitSwap);
    // No state message at all shows that the level stayed in its swap wait for the whole round
    // trip, not merely that it was there again at the end.
    EXPECT_TRUE(seenOf(MsgDispatchType::Msg_GameStateChange).empty());
    EXPECT_TRUE(seenOf(MsgDispatchType::Msg_StepConsume).empty());
}

TEST_F(PiecesOperateControlTest, MatchingSwapSpendsExactlyOneStepAndStartsTheTurn) {
    // F F . F in row 4: moving the right F left makes three.
    paint(2, 4, P::PiecesType_F);
    paint(3, 4, P::PiecesType_F);
    paint(5, 4, P::PiecesType_F);
    const std::int32_t steps = pool_->RemainStep;

    ASSERT_TRUE(director_->trySwapPieces(5, 4, 4, 4));
    // 14 frames, still short of the 0.3 s swap time. The match already stands on the board, yet
    // neither the step nor the turn is taken until the swap has ended.
    advance(0.28f);
    EXPECT_EQ(director_->MatchState(), G::GameState_WaitSwap);
    EXPECT_EQ(pool_->RemainStep, steps);

    // Two more frames bring the total to 0.32 s and end the swap.
    advance(0.04f);
    EXPECT_EQ(director_->MatchState(), G::GameState_Matching);
    EXPECT_EQ(pool_->RemainStep, steps - 1);
    EXPECT_EQ(pool_->MoveStep, 1);
    EXPECT_EQ(seenOf(MsgDispatchType::Msg_SwapPieces).size(), 1u);  // no way back
    EXPECT_FALSE(control_->isCurrentSwapHandling());
    EXPECT_FALSE(forbidFill(4, 4) || forbidFill(5, 4));

    advance(1.0f);  // resolving the board spends nothing more
    EXPECT_EQ(seenOf(MsgDispatchType::Msg_StepConsume).size(), 1u);
    EXPECT_EQ(pool_->RemainStep, steps - 1);
}

TEST_F(PiecesOperateControlTest, ForcedSwapOfDifferentPiecesStaysAndStartsATurnWithoutAStep) {
    Pieces* a = pool_->getPiecesWithPos(4, 4);
    const std::int32_t steps = pool_->RemainStep;
    // The call goes to the control itself because the fifth argument, the forced flag, is given
    // there.
    ASSERT_TRUE(control_->trySwapPieces(4, 4, 4, 5, true));
    EXPECT_TRUE(seenOf(MsgDispatchType::Msg_SwapPieces).at(0).forceSwap);

    // 11 frames pass the forced time of 0.2 s but not the normal 0.3 s, so the turn starting here
    // also shows which time was used.
    advance(0.22f);  // the forced-swap time
    EXPECT_EQ(director_->MatchState(), G::GameState_Matching);
    // The plain paint offers no match for this swap, so a player's swap would have gone back; the
    // forced one keeps the piece in its new cell.
    EXPECT_EQ(pool_->getPiecesWithPos(4, 5), a);
    EXPECT_EQ(pool_->RemainStep, steps);
    EXPECT_TRUE(seenOf(MsgDispatchType::Msg_StepConsume).empty());
    EXPECT_EQ(seenOf(MsgDispatchType::Msg_SwapPieces).size(), 1u);
    EXPECT_FALSE(control_->isCurrentSwapHandling());
}

TEST_F(PiecesOperateControlTest, ForcedSwapOfEqualPiecesGoesBackLikeAPlayerSwap) {
    paint(4, 4, P::PiecesType_F);
    paint(4, 5, P::PiecesType_F);
    ASSERT_TRUE(control_->trySwapPieces(4, 4, 4, 5, true));
    // The way back begins once the forced time is over, and then takes the usual swap-back time,
    // which the next advance covers.
    advance(0.22f);
    const std::vector<Seen> swaps = seenOf(MsgDispatchType::Msg_SwapPieces);
    ASSERT_EQ(swaps.size(), 2u);
    EXPECT_TRUE(swaps[1].swapBack);
    advance(0.42f);
    EXPECT_FALSE(control_->isCurrentSwapHandling());
    EXPECT_EQ(director_->MatchState(), G::GameState_WaitSwap);
    EXPECT_TRUE(seenOf(MsgDispatchType::Msg_StepConsume).empty());
}

TEST_F(PiecesOperateControlTest, ForcedSwapDoesNotSetOffSpecialPieces) {
    paint(4, 4, P::PiecesType_None, E::PiecesEffect_Color);
    ASSERT_TRUE(control_->trySwapPieces(4, 4, 5, 4, true));
    // No aim is prepared for a booster's swap.
    EXPECT_EQ(control_->getInSwappingList().front()->colorPiecesAimPiecesType, P::PiecesType_None);
    EXPECT_EQ(pool_->globalLockSwapTimes, 0);
    advance(0.22f);
    EXPECT_EQ(director_->MatchState(), G::GameState_Matching);
    // The turn does start, but the colour bomb is not queued, so the forced move by itself does
    // not set it off.
    EXPECT_TRUE(director_->getMatchControl()->effectSwapWaitMatchList.empty());
}

TEST_F(PiecesOperateControlTest, SquareCountsAsAMatchOnlyWhenSquaresAreOn) {
    struct Case {
        std::int32_t matchSquare;
        bool matches;
    };
    for (const Case& c : {Case{2, true}, Case{1, false}}) {
        SCOPED_TRACE(c.matchSquare);
        // Restarting comes before the setting and the painting, since a reload would replace the
        // painted pieces.
        restart();
        config().Cof_MatchSquare = c.matchSquare;
        // F F / F . / . F : moving (5, 4) left fills the square (3..4, 4..5).
        paint(3, 5, P::PiecesType_F);
        paint(4, 5, P::PiecesType_F);
        paint(3, 4, P::PiecesType_F);
        paint(5, 4, P::PiecesType_F);
        // After the move F fills (3, 4), (4, 4), (3, 5) and (4, 5). No row or column holds three,
        // so only the square rule can accept the swap.
        ASSERT_TRUE(director_->trySwapPieces(5, 4, 4, 4));
        advance(0.32f);
        EXPECT_EQ(director_->MatchState() == G::GameState_Matching, c.matches);
        EXPECT_EQ(seenOf(MsgDispatchType::Msg_StepConsume).size(), c.matches ? 1u : 0u);
    }
}

// ---- Refusals and obstructions ----

TEST_F(PiecesOperateControlTest, RefusedInputPostsNothing) {
    struct Case {
        const char* name;
        std::int32_t fromColumn, fromRow, toColumn, toRow;
        void (*prepare)(MatchDataPool&);
    };
    // The rows here concern the distance between the cells, the cell or piece the swap starts
    // from, or the global lock. Trouble at the target cell belongs to the obstruction table
    // further down. The lambdas capture nothing, so they convert to plain function pointers and
    // work on the pool alone.
    const Case cases[] = {
        {"diagonal", 4, 4, 5, 5, [](MatchDataPool&) {}},
        {"two cells apart", 4, 4, 6, 4, [](MatchDataPool&) {}},
        {"same cell", 4, 4, 4, 4, [](MatchDataPool&) {}},
        {"from outside the board", -1, 4, 0, 4, [](MatchDataPool&) {}},
        {"from the hole", 8, 0, 7, 0, [](MatchDataPool&) {}},
        {"piece swap-locked", 4, 4, 5, 4,
         [](MatchDataPool& p) { p.getPiecesWithPos(4, 4)->increaseSwapLock(); }},
        {"piece drop-locked", 4, 4, 5, 4,
         [](MatchDataPool& p) { p.getPiecesWithPos(4, 4)->increaseDropLock(1); }},
        {"piece busy matching", 4, 4, 5, 4,
         [](MatchDataPool& p) { p.getPiecesWithPos(4, 4)->MatchState = MatchState::MatchState_Matching; }},
        {"piece dropping", 4, 4, 5, 4,
         [](MatchDataPool& p) { p.getPiecesWithPos(4, 4)->DropState = DropState::DropState_Dropping; }},
        {"global swap lock", 4, 4, 5, 4, [](MatchDataPool& p) { p.increaseGlobalSwapLock(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare(*pool_);
        // Cleared after prepare, so that whatever the preparation may post is not mistaken for an
        // answer to the input.
        seen_.clear();
        EXPECT_FALSE(director_->trySwapPieces(c.fromColumn, c.fromRow, c.toColumn, c.toRow));
        // Not even Msg_ChessBoardWillChange may appear; that is the difference from an obstructed
        // swap, which posts two messages.
        EXPECT_TRUE(seen_.empty());
        EXPECT_FALSE(control_->isCurrentSwapHandling());
        // Undo what the case changed.
        if (Pieces* p = pool_->getPiecesWithPos(4, 4)) {
            // Only the piece at (4, 4) and the global lock are changed by the cases, and a refused
            // swap moves nothing, so resetting these fields is enough to reuse the level without a
            // restart.
            p->beSwapLockedTimes = 0;
            p->dropLockedTimes = 0;
            p->MatchState = MatchState::MatchState_None;
            p->DropState = DropState::DropState_None;
        }
        pool_->globalLockSwapTimes = 0;
    }
}

TEST_F(PiecesOperateControlTest, NoInputOnceTheGoalIsMet) {
    // The level asks for 99 of colour F, so this count meets the goal. No frame runs afterwards,
    // so the level is still in its swap wait and the refusal comes from the goal alone.
    pool_->missionProgressList[MissionTypeEnum::Mission_ColorF] = 99;
    EXPECT_FALSE(director_->trySwapPieces(4, 4, 5, 4));
    paint(2, 2, P::PiecesType_A, E::PiecesEffect_Bomb);
    EXPECT_FALSE(director_->tryClickEffectPiecesMatch(2, 2));
    EXPECT_TRUE(seen_.empty());
}

TEST_F(PiecesOperateControlTest, ObstructedSwapPostsTheAttemptedDirection) {
    struct Case {
        const char* name;
        std::int32_t fromColumn, fromRow, toColumn, toRow;
        void (*prepare)(MatchDataPool&);
    };
    const Case cases[] = {
        {"outside the board", 0, 4, -1, 4, [](MatchDataPool&) {}},
        {"outside the match zone", 1, 4, 0, 4, [](MatchDataPool& p) { p.boardGlobals().MZ_StartColumn = 1; }},
        {"into the hole", 7, 0, 8, 0, [](MatchDataPool&) {}},
        {"under a curtain", 5, 6, 6, 6,
         [](MatchDataPool& p) {
             // The pool takes ownership of the curtain through the unique_ptr and hands back a
             // pointer, which is then recorded as an element in a second call.
             auto* curtain = p.addNewItemAtColumnRow(
                 std::make_unique<ItemCurtain>(p.uuidCreator(), 6, 6, 1, 1, PiecesType::PiecesType_A, 3), 6,
                 6);
             p.recordElement(*curtain);
         }},
        {"target piece locked", 4, 4, 4, 3,
         [](MatchDataPool& p) { p.getPiecesWithPos(4, 3)->increaseSwapLock(); }},
        {"target piece dropping", 4, 4, 4, 3,
         [](MatchDataPool& p) { p.getPiecesWithPos(4, 3)->DropState = DropState::DropState_Dropping; }},
        {"across a fence", 4, 4, 5, 4,
         [](MatchDataPool& p) {
             p.createElementAtColumnRow(4, 4, MyElement::Ele_Fence, 1, 1, 0, 0, 0);  // right side of (4, 4)
             p.ExistFenceThisRound = true;
         }},
        {"into an empty cell when that is off", 3, 3, 3, 2,
         [](MatchDataPool& p) { p.deletePieces(p.getPiecesWithPos(3, 2)); }},
        {"no step left", 4, 4, 5, 4, [](MatchDataPool& p) { p.RemainStep = 0; }},
        {"no time left", 4, 4, 5, 4,
         [](MatchDataPool& p) {
             // The level is limited by steps and still has some, so the limit must be switched to
             // time for an empty clock to matter.
             p.MissionLimitType = MissionLimitTypeEnum::MissionLimit_Time;
             p.RemainTime = 0.0f;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        // Set for all rows, though it decides only the one with the empty target cell.
        config().Cof_SwapWithEmptyPosEnable = false;
        c.prepare(*pool_);
        // Looked up after prepare, so it is the piece standing there when the swap is tried, and
        // can be compared with the one in the message.
        Pieces* from = pool_->getPiecesWithPos(c.fromColumn, c.fromRow);
        EXPECT_FALSE(director_->trySwapPieces(c.fromColumn, c.fromRow, c.toColumn, c.toRow));
        ASSERT_EQ(seen_.size(), 2u);
        EXPECT_EQ(seen_[0].type, MsgDispatchType::Msg_ChessBoardWillChange);
        EXPECT_EQ(seen_[1].type, MsgDispatchType::Msg_PiecesSwapBeObstruct);
        EXPECT_EQ(seen_[1].pieces, from);
        // The direction is target minus start, even when it leads off the board: (0, 4) to (-1, 4)
        // gives (-1, 0).
        EXPECT_EQ(seen_[1].direction, CoordinateInt(c.toColumn - c.fromColumn, c.toRow - c.fromRow));
        EXPECT_FALSE(control_->isCurrentSwapHandling());
        EXPECT_EQ(pool_->getPiecesWithPos(c.fromColumn, c.fromRow), from);  // nothing moved
    }
}

TEST_F(PiecesOperateControlTest, SecondSwapIsObstructedWhileTheLastStepIsInUse) {
    pool_->RemainStep = 1;
    // The first swap has not paid its step yet, so RemainStep still reads 1. The second is stopped
    // because swaps under way are counted against the steps left.
    ASSERT_TRUE(director_->trySwapPieces(1, 1, 2, 1));
    seen_.clear();
    EXPECT_FALSE(director_->trySwapPieces(6, 6, 6, 7));
    EXPECT_EQ(seenOf(MsgDispatchType::Msg_PiecesSwapBeObstruct).size(), 1u);

    pool_->RemainStep = 2;  // with a step to spare the second swap may run beside the first
    EXPECT_TRUE(director_->trySwapPieces(6, 6, 6, 7));
    // Both swaps are in the list at once, since two steps cover one swap under way and one more.
    EXPECT_EQ(control_->getInSwappingList().size(), 2u);
}

TEST_F(PiecesOperateControlTest, SwapIntoAnEmptyCellFollowsTheSetting) {
    struct Case {
        const char* name;
        bool enabled;
        bool forced;
        MyElement itemOnEmptyCell;  // Ele_None: no item
        bool accepted;
    };
    // An item below the piece leaves the cell open to a swap, while an item on top or a blocker
    // closes it. A forced swap into an empty cell is turned down even with the setting on.
    const Case cases[] = {
        {"enabled", true, false, MyElement::Ele_None, true},
        {"enabled over a bottom item", true, false, MyElement::Ele_Ice, true},
        {"disabled", false, false, MyElement::Ele_None, false},
        {"enabled but forced", true, true, MyElement::Ele_None, false},
        {"enabled under a top item", true, false, MyElement::Ele_Vine, false},
        {"enabled with a blocker in the piece's place", true, false, MyElement::Ele_WoodBox, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        config().Cof_SwapWithEmptyPosEnable = c.enabled;
        pool_->deletePieces(pool_->getPiecesWithPos(3, 2));
        if (c.itemOnEmptyCell != MyElement::Ele_None) {
            // The item is asserted to exist, because a failed creation would leave a bare empty
            // cell and test a different case.
            ASSERT_NE(pool_->createElementAtColumnRow(3, 2, c.itemOnEmptyCell, 1, 0, 0, 0, 0), nullptr);
        }
        Pieces* moving = pool_->getPiecesWithPos(3, 3);
        EXPECT_EQ(control_->trySwapPieces(3, 3, 3, 2, c.forced), c.accepted);
        if (!c.accepted) {
            // A rejected move into an empty cell counts as obstructed, not as silently refused.
            EXPECT_EQ(seenOf(MsgDispatchType::Msg_PiecesSwapBeObstruct).size(), 1u);
            continue;
        }
        const std::vector<Seen> swaps = seenOf(MsgDispatchType::Msg_SwapPieces);
        ASSERT_EQ(swaps.size(), 1u);
        EXPECT_TRUE(swaps[0].swapWithEmptyTile);
        EXPECT_EQ(pool_->getPiecesWithPos(3, 2), moving);
        EXPECT_EQ(pool_->getPiecesWithPos(3, 3), nullptr);
        // The cell left behind is closed as well as the target: the piece may have to return to
        // it, so nothing may fill it in the meantime.
        EXPECT_TRUE(forbidFill(3, 2) && forbidFill(3, 3));
        advance(0.32f);  // no match: it moves back into its own cell
        ASSERT_EQ(seenOf(MsgDispatchType::Msg_SwapPieces).size(), 2u);
        EXPECT_TRUE(seenOf(MsgDispatchType::Msg_SwapPieces)[1].swapWithEmptyTile);
        EXPECT_EQ(pool_->getPiecesWithPos(3, 3), moving);
        advance(0.42f);
        EXPECT_FALSE(forbidFill(3, 2) || forbidFill(3, 3));
    }
}

// ---- Swap mode ----

TEST_F(PiecesOperateControlTest, SwapModeDecidesWhenInputIsTaken) {
    struct Case {
        std::int32_t mode;
        GameState state;
        bool swapInProgress;
        bool enabled;
    };
    // In mode 1 input is taken only in the swap wait with no other swap under way. Mode 2 also
    // takes it beside another swap and during matching, but not in the delay or with no state.
    // Mode 0 takes it in both of its rows, even after game over.
    const Case cases[] = {
        {1, G::GameState_WaitSwap, false, true},  {1, G::GameState_WaitSwap, true, false},
        {1, G::GameState_Matching, false, false}, {2, G::GameState_WaitSwap, true, true},
        {2, G::GameState_Matching, true, true},   {2, G::GameState_DelayToNext, false, false},
        {2, G::GameState_None, false, false},     {0, G::GameState_DelayToNext, true, true},
        {0, G::GameState_GameOver, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " state " << static_cast<int>(c.state)
                                        << (c.swapInProgress ? " swapping" : ""));
        restart();
        // The first swap is made under a fixed mode and in the normal wait state; the mode and
        // state of the case are put in place only after it is running.
        config().Cof_SwapInMatching = 2;
        if (c.swapInProgress) {
            ASSERT_TRUE(director_->trySwapPieces(1, 1, 2, 1));
        }
        config().Cof_SwapInMatching = c.mode;
        director_->setMatchState(c.state);
        // The query and the real attempt below must agree, so each row checks both.
        EXPECT_EQ(control_->isCurrrentSwapPiecesEnable(), c.enabled);
        seen_.clear();
        // These cells lie well away from (1, 1) and (2, 1), so the pieces of the first swap cannot
        // be what stops the second.
        EXPECT_EQ(control_->trySwapPieces(6, 6, 6, 7, false), c.enabled);
        if (!c.enabled) {
            // Input that the mode does not take is dropped without an obstruction message.
            EXPECT_TRUE(seen_.empty());
        }
    }
}

// ---- Double taps ----

TEST_F(PiecesOperateControlTest, DoubleTapOnASpecialPieceSpendsAStepAndStartsTheTurn) {
    paint(2, 2, P::PiecesType_A, E::PiecesEffect_Bomb);
    // A bonus other than zero, so that the reset checked at the end can be seen.
    director_->getMatchControl()->setMatchBonus(3);
    const std::int32_t steps = pool_->RemainStep;
    ASSERT_TRUE(director_->tryClickEffectPiecesMatch(2, 2));
    EXPECT_EQ(seen_.front().type, MsgDispatchType::Msg_ChessBoardWillChange);
    // No frame has run: a double tap starts the turn and spends its step inside the call, whereas
    // a swap waits for its swap time first.
    EXPECT_EQ(director_->MatchState(), G::GameState_Matching);
    EXPECT_EQ(pool_->RemainStep, steps - 1);
    EXPECT_EQ(director_->getMatchControl()->MatchBonus(), 0);
}

TEST_F(PiecesOperateControlTest, DoubleTapIsRefusedWithoutSpendingAnything) {
    struct Case {
        const char* name;
        void (*prepare)(MatchDataPool&);
        std::int32_t column, row;
    };
    const Case cases[] = {
        {"plain piece", [](MatchDataPool&) {}, 4, 4},
        {"no piece", [](MatchDataPool&) {}, 8, 0},
        {"no step left", [](MatchDataPool& p) { p.RemainStep = 0; }, 2, 2},
        {"global swap lock", [](MatchDataPool& p) { p.increaseGlobalSwapLock(); }, 2, 2},
        {"piece swap-locked", [](MatchDataPool& p) { p.getPiecesWithPos(2, 2)->increaseSwapLock(); }, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        // The bomb is painted before prepare and in all rows, so each refusal has its own reason;
        // the plain-piece and no-piece rows tap other cells.
        paint(2, 2, P::PiecesType_A, E::PiecesEffect_Bomb);
        c.prepare(*pool_);
        // Read after prepare, since one row sets the steps to zero.
        const std::int32_t steps = pool_->RemainStep;
        EXPECT_FALSE(director_->tryClickEffectPiecesMatch(c.column, c.row));
        // Having no step left is silent here, while a swap in the same situation posts an
        // obstruction.
        EXPECT_TRUE(seen_.empty());
        EXPECT_EQ(pool_->RemainStep, steps);
        EXPECT_EQ(director_->MatchState(), G::GameState_WaitSwap);
    }
}

TEST_F(PiecesOperateControlTest, DoubleTapIsRefusedWhileEverySpareStepIsInASwap) {
    // The swap below holds the only step without having spent it, so nothing is left for the tap.
    pool_->RemainStep = 1;
    paint(2, 2, P::PiecesType_A, E::PiecesEffect_Bomb);
    ASSERT_TRUE(director_->trySwapPieces(6, 6, 6, 7));
    EXPECT_FALSE(director_->tryClickEffectPiecesMatch(2, 2));
}

// ---- Colour bombs ----

TEST_F(PiecesOperateControlTest, ColourBombWithPlainPieceAimsAndLocksThatColourAtOnce) {
    config().Cof_EffectWithColor = 1;
    // (5 + 8) mod 5 + 1 = 4, so the bomb's partner, and with it the aim, is colour D.
    const PiecesType aim = paintType(5, 4);
    Pieces* bomb = paint(4, 4, P::PiecesType_None, E::PiecesEffect_Color);
    ASSERT_TRUE(director_->trySwapPieces(4, 4, 5, 4));

    // tryGet gives null for a colour that has no entry, so the pointer is asserted before it is
    // read.
    const bool* aimed = pool_->normalPiecesTypeColorAim.tryGet(aim);
    ASSERT_NE(aimed, nullptr);
    EXPECT_TRUE(*aimed);
    // Read before any frame runs, while the swap is still in the list; the reference is not used
    // after the frames below.
    const MatchSwap& swap = *control_->getInSwappingList().front();
    EXPECT_EQ(swap.colorPiecesAimPiecesType, aim);
    // Every other piece of that colour in the match zone is held for the bomb, nothing else.
    std::size_t locked = 0;
    for (std::int32_t column = 0; column < 9; ++column) {
        for (std::int32_t row = 0; row < 9; ++row) {
            const Pieces* p = pool_->getPiecesWithPos(column, row);
            // Empty cells and the two swapped pieces are left out. The partner has the aimed
            // colour too, but it takes part in the swap itself.
            if (p == nullptr || p == bomb || p->BeInSwapping) {
                continue;
            }
            // Checked both ways: pieces of the aimed colour must be locked and those of other
            // colours must not be.
            EXPECT_EQ(p->isSwapLocked(), p->PiecesType == aim) << column << "," << row;
            locked += p->isSwapLocked() ? 1 : 0;
        }
    }
    EXPECT_EQ(swap.colorPiecesAimLockSwapID.size(), locked);
    // Guards against a board without that colour, on which the checks above would pass with
    // nothing locked.
    EXPECT_GT(locked, 0u);

    // The swap sets the pair off: queued for the match control, a step and a turn, and the
    // combo counter starts again.
    director_->getMatchControl()->setMatchBonus(4);
    // 0.4 s leaves room beyond the 0.3 s swap time. Stopping on the first Matching frame is what
    // lets the queue still be counted below.
    ASSERT_TRUE(runUntilMatching(0.4f));
    EXPECT_EQ(director_->getMatchControl()->effectSwapWaitMatchList.size(), 1u);
    EXPECT_EQ(director_->getMatchControl()->MatchBonus(), 0);
    EXPECT_EQ(seenOf(MsgDispatchType::Msg_StepConsume).size(), 1u);
}

TEST_F(PiecesOperateControlTest, ColourBombAimingAtAnAimedColourLocksNothing) {
    config().Cof_EffectWithColor = 1;
    const PiecesType aim = paintType(5, 4);
    pool_->normalPiecesTypeColorAim[aim] = true;  // another colour bomb is already on its way there
    paint(4, 4, P::PiecesType_None, E::PiecesEffect_Color);
    ASSERT_TRUE(director_->trySwapPieces(4, 4, 5, 4));
    const MatchSwap& swap = *control_->getInSwappingList().front();
    // With the colour already taken, the swap goes ahead but records no aim of its own, so it has
    // no locks to give back either.
    EXPECT_EQ(swap.colorPiecesAimPiecesType, P::PiecesType_None);
    EXPECT_TRUE(swap.colorPiecesAimLockSwapID.empty());
    for (std::int32_t column = 0; column < 9; ++column) {
        for (std::int32_t row = 0; row < 9; ++row) {
            if (const Pieces* p = pool_->getPiecesWithPos(column, row)) {
                EXPECT_FALSE(p->isSwapLocked()) << column << "," << row;
            }
        }
    }
}

TEST_F(PiecesOperateControlTest, ColourBombWithUncolouredSpecialPieceAimsAtTheMostCommonColour) {
    config().Cof_EffectWithColor = 2;  // line pieces carry no colour
    // Colour C is made the clear majority: the whole bottom row and the left column.
    for (std::int32_t column = 0; column < 8; ++column) {
        paint(column, 0, P::PiecesType_C);
    }
    for (std::int32_t row = 1; row < 9; ++row) {
        paint(0, row, P::PiecesType_C);
    }
    paint(4, 4, P::PiecesType_None, E::PiecesEffect_Color);
    Pieces* line = paint(5, 4, P::PiecesType_A, E::PiecesEffect_Vertical);
    // The case needs a partner without a colour, so it is checked that the painted A was really
    // dropped.
    ASSERT_EQ(line->PiecesType, P::PiecesType_None);
    ASSERT_TRUE(director_->trySwapPieces(4, 4, 5, 4));

    const MatchSwap& swap = *control_->getInSwappingList().front();
    EXPECT_EQ(swap.colorPiecesAimPiecesType, P::PiecesType_C);
    const bool* aimed = pool_->normalPiecesTypeColorAim.tryGet(P::PiecesType_C);
    ASSERT_NE(aimed, nullptr);
    EXPECT_TRUE(*aimed);
    std::size_t locked = 0;
    for (std::int32_t column = 0; column < 9; ++column) {
        for (std::int32_t row = 0; row < 9; ++row) {
            if (const Pieces* p = pool_->getPiecesWithPos(column, row); p != nullptr && !p->BeInSwapping) {
                EXPECT_EQ(p->isSwapLocked(), p->PiecesType == P::PiecesType_C) << column << "," << row;
                locked += p->isSwapLocked() ? 1 : 0;
            }
        }
    }
    EXPECT_EQ(swap.colorPiecesAimLockSwapID.size(), locked);
    EXPECT_GE(locked, 16u);
}

TEST_F(PiecesOperateControlTest, TwoColourBombsTakeTheGlobalSwapLock) {
    paint(4, 4, P::PiecesType_None, E::PiecesEffect_Color);
    paint(5, 4, P::PiecesType_None, E::PiecesEffect_Color);
    paint(2, 2, P::PiecesType_A, E::PiecesEffect_Bomb);
    ASSERT_TRUE(director_->trySwapPieces(4, 4, 5, 4));
    // The lock is taken as the swap starts, not when it ends. A single count blocks swaps and
    // double taps over the whole board, even far from the two bombs.
    EXPECT_EQ(pool_->globalLockSwapTimes, 1);
    seen_.clear();
    EXPECT_FALSE(director_->trySwapPieces(1, 1, 2, 1));
    EXPECT_FALSE(director_->tryClickEffectPiecesMatch(2, 2));
    EXPECT_TRUE(seen_.empty());
}

TEST_F(PiecesOperateControlTest, SwappedSpecialPiecesAreQueuedForTheirCombination) {
    config().Cof_EffectWithColor = 1;
    paint(4, 4, P::PiecesType_A, E::PiecesEffect_Bomb);
    paint(5, 4, P::PiecesType_B, E::PiecesEffect_Horizontal);
    // Starts above zero so that the reset by the combination shows.
    director_->getMatchControl()->setMatchBonus(2);
    ASSERT_TRUE(director_->trySwapPieces(4, 4, 5, 4));
    ASSERT_TRUE(runUntilMatching(0.4f));
    EXPECT_EQ(director_->getMatchControl()->effectSwapWaitMatchList.size(), 1u);
    EXPECT_EQ(director_->getMatchControl()->MatchBonus(), 0);
    EXPECT_EQ(seenOf(MsgDispatchType::Msg_StepConsume).size(), 1u);
    // A and B do not match, yet there is no swap back: two special pieces are enough to keep the
    // swap.
    EXPECT_EQ(seenOf(MsgDispatchType::Msg_SwapPieces).size(), 1u);
}

TEST_F(PiecesOperateControlTest, UncolouredSpecialPieceGoesOffWithAnyNeighbour) {
    config().Cof_EffectWithColor = 2;
    paint(4, 4, P::PiecesType_A, E::PiecesEffect_Vertical);  // loses its colour under this setting
    ASSERT_TRUE(director_->trySwapPieces(4, 4, 5, 4));
    ASSERT_TRUE(runUntilMatching(0.4f));
    ASSERT_EQ(director_->getMatchControl()->effectSwapWaitMatchList.size(), 1u);
    const MatchSwap& queued = director_->getMatchControl()->effectSwapWaitMatchList.front();
    EXPECT_TRUE(queued.noneColorEffectSwapWithNormal);
    // The special piece started at (4, 4) and has moved to (5, 4), so the queue entry must name
    // the piece now there and not its plain neighbour.
    EXPECT_EQ(queued.noneColorEffectPieces.get(), pool_->getPiecesWithPos(5, 4));
    EXPECT_EQ(seenOf(MsgDispatchType::Msg_StepConsume).size(), 1u);
}

}  // namespace pieces_operate_control_test
}  // namespace m3
