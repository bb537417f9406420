#include "engine/refill/DropControlV2.h"

#include "engine/match/MatchControl.h"
#include "engine/tests/DropControlTestFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace m3 {
namespace drop_control_v2_test {

constexpr float kFrame = 1.0f / 60.0f;

class DropControlV2Test : public DropControlFixture {
public:
    DropControlV2& drop() {
        if (!drop_) {
            drop_ = std::make_unique<DropControlV2>(pool_, &host_);
            drop_->initData();
        }
        return *drop_;
    }
    // One frame; the recorder learns the frame number first.
    void frame(float dTime = kFrame) {
        recorder_.frame = ++frames_;
        drop().update(dTime);
    }
    // Frames until the model reports rest (at least one frame), checking the board after each.
    // The number of frames, or -1 when it did not settle within maxFrames.
    std::int32_t runUntilSettled(std::int32_t maxFrames, bool checkEveryFrame = true) {
        for (std::int32_t n = 1; n <= maxFrames; ++n) {
            frame();
            if (checkEveryFrame) {
                expectBoardConsistent();
                if (testing::Test::HasFailure()) {
                    return -1;
                }
            }
            if (drop().handleComplete()) {
                return n;
            }
        }
        return -1;
    }
    std::int32_t emptyFillableCells() const {
        const BoardGlobals& g = pool_.boardGlobals();
        std::int32_t empty = 0;
        for (std::int32_t c = g.S_StartColumn; c <= g.S_EndColumn; ++c) {
            for (std::int32_t r = g.S_StartRow; r <= g.S_EndRow; ++r) {
                if (canHoldPieces(c, r) && pool_.getPiecesWithPos(c, r) == nullptr) {
                    ADD_FAILURE() << "cell " << c << "," << r << " left empty";
                    ++empty;
                }
            }
        }
        return empty;
    }
    bool anyPiecesDropping() const {
        const BoardGlobals& g = pool_.boardGlobals();
        for (std::int32_t c = g.S_StartColumn; c <= g.S_EndColumn; ++c) {
            for (std::int32_t r = g.S_StartRow; r <= g.S_EndRow; ++r) {
                const Pieces* p = pool_.getPiecesWithPos(c, r);
                if (p != nullptr && (p->DropState == DropState::DropState_Dropping || p->MoveSpeed != 0.0f)) {
                    return true;
                }
            }
        }
        return false;
    }

    FakeDropHost host_;
    std::unique_ptr<DropControlV2> drop_;
    std::int32_t frames_ = 0;
};

// Column boards: one column of the given height, pieces at the listed rows.
class DropControlV2ColumnTest : public DropControlV2Test {
public:
    std::vector<Pieces*> column(std::int32_t rows, std::initializer_list<std::int32_t> pieceRows) {
        plainBoard(1, rows);
        std::vector<Pieces*> made;
        for (const std::int32_t r : pieceRows) made.push_back(piece(0, r));
        startBoard();
        return made;
    }
};

TEST_F(DropControlV2ColumnTest, PieceAboveAGapStartsAtTheStartSpeedAndLocksItsCellUntilTheLockRunsOut) {
    const std::vector<Pieces*> p = column(4, {1, 2});
    frame(0.01f);
    EXPECT_EQ(pool_.getPiecesWithPos(0, 0), p[0]);
    EXPECT_EQ(p[0]->Row, 0);
    EXPECT_EQ(p[0]->DropState, DropState::DropState_Dropping);
    EXPECT_EQ(p[0]->MoveSpeed, config().Cof_VerticalDropSpeedStart);
    EXPECT_EQ(p[0]->MoveDirection, CoordinateInt(0, -1));
    EXPECT_EQ(p[0]->CurrentPos, centre(0, 1)) << "a move starts where the piece stands";
    EXPECT_TRUE(locked(0, 1));
    EXPECT_FALSE(drop().handleComplete());

    frame(0.03f);  // 0.015 s of the lock left
    EXPECT_TRUE(locked(0, 1));
    EXPECT_EQ(p[1]->Row, 2) << "the next piece waits for the lock";
    EXPECT_EQ(p[1]->DropState, DropState::DropState_None);
    const float speed =
        std::min(config().Cof_VerticalDropSpeedStart + config().Cof_VerticalDropSpeedUp * 0.03f,
                 config().Cof_VerticalDropMaxSpeed);
    EXPECT_FLOAT_EQ(p[0]->MoveSpeed, speed);
    EXPECT_FLOAT_EQ(p[0]->CurrentPos.Y(), centre(0, 1).Y() - speed * 0.03f);

    frame(0.02f);  // the lock ends, and the piece above is pulled in the same frame
    EXPECT_EQ(p[1]->Row, 1);
    EXPECT_EQ(p[1]->MoveSpeed, config().Cof_VerticalDropSpeedStart);
    EXPECT_TRUE(locked(0, 2)) << "its own cell is locked in turn";
    ASSERT_EQ(drop().movePosLockList.size(), 1u);
    EXPECT_EQ(drop().movePosLockList[0].pos, CoordinateInt(0, 2));
}

TEST_F(DropControlV2ColumnTest, PieceGoesOnThroughEmptyCellsWithoutStoppingAndRestsOnlyAtTheEnd) {
    Pieces* p = column(5, {3})[0];
    std::vector<std::int32_t> rows;
    float lastSpeed = 0.0f;
    std::int32_t restFrame = 0;
    for (std::int32_t n = 1; n <= 200 && restFrame == 0; ++n) {
        frame();
        if (rows.empty() || rows.back() != p->Row) rows.push_back(p->Row);
        EXPECT_LE(drop().movePosLockList.size(), 1u) << "only the start from rest locks a cell";
        if (p->DropState == DropState::DropState_Dropping) {
            EXPECT_GE(p->MoveSpeed, lastSpeed) << "no stop on the way";
            EXPECT_EQ(drop().moveOverWaitTime, 0.0f) << "the drop-over delay waits for the rest";
            lastSpeed = p->MoveSpeed;
        } else {
            restFrame = n;
        }
    }
    ASSERT_GT(restFrame, 0);
    EXPECT_EQ(rows, (std::vector<std::int32_t>{2, 1, 0}));
    EXPECT_EQ(p->CurrentPos, centre(0, 0));
    EXPECT_EQ(p->MoveSpeed, 0.0f);
    EXPECT_TRUE(p->MovedOverJust);
    EXPECT_EQ(p->LastMoveDirection, CoordinateInt(0, -1));
    EXPECT_EQ(p->MoveDirection, CoordinateInt(0, 0));
    EXPECT_EQ(drop().moveOverWaitTime, config().Cof_Time_DropOverDelay);
    EXPECT_FALSE(drop().handleComplete()) << "it came to rest in this frame";
    frame();
    EXPECT_FALSE(p->MovedOverJust);
}

// A stream of moving pieces that reach their cells' centres together steps on as one: the cell
// each one leaves (moving on locks nothing) takes the one above it in the same frame.
TEST_F(DropControlV2ColumnTest, MovingPiecesArrivingTogetherAllStepOnInTheSameFrame) {
    const std::vector<Pieces*> p = column(5, {1, 2, 3});
    for (Pieces* moving : p) {
        drop().piecesStartingMove(*moving, CoordinateInt(0, -1));
        moving->CurrentPos = centre(0, moving->Row);  // arrives in the next frame's step
    }
    frame();
    for (std::size_t i = 0; i < p.size(); ++i) {
        EXPECT_EQ(p[i]->Row, static_cast<std::int32_t>(i)) << "piece " << i;
        EXPECT_EQ(p[i]->DropState, DropState::DropState_Dropping) << "piece " << i << " goes on";
        EXPECT_EQ(pool_.getPiecesWithPos(0, static_cast<std::int32_t>(i)), p[i]);
    }
    EXPECT_EQ(pool_.getPiecesWithPos(0, 3), nullptr);
    EXPECT_TRUE(drop().movePosLockList.empty());
}

TEST_F(DropControlV2ColumnTest, SettlesOnlyAfterTheLocksTheRestFrameAndTheDropOverDelay) {
    Pieces* p = column(2, {1})[0];
    frame(0.01f);
    EXPECT_FALSE(drop().handleComplete());
    std::int32_t restFrame = 0;
    for (std::int32_t n = 2; n < 200 && restFrame == 0; ++n) {
        frame(0.01f);
        if (p->DropState == DropState::DropState_None) restFrame = n;
        EXPECT_FALSE(drop().handleComplete());
    }
    ASSERT_GT(restFrame, 0);
    std::int32_t waited = 0;
    while (!drop().handleComplete() && waited < 100) {
        frame(0.01f);
        ++waited;
    }
    // 0.2 s of drop-over delay at 0.01 s a frame, counted from the frame after the rest.
    EXPECT_GE(waited, 19);
    EXPECT_LE(waited, 21);

    // A cell lock alone keeps the board unsettled until it runs out.
    drop().increaseMovePosLock(CoordinateInt(0, 1));
    EXPECT_FALSE(drop().handleComplete());
    frame(0.02f);
    EXPECT_FALSE(drop().handleComplete());
    frame(0.03f);
    EXPECT_FALSE(locked(0, 1));
    EXPECT_TRUE(drop().handleComplete());
}

// With no drop-over delay, the frame in which a piece comes to rest still holds the refill open:
// the piece is marked as just moved for that frame, and the board settles on the next one.
TEST_F(DropControlV2ColumnTest, WithoutADropOverDelayTheBoardSettlesOneFrameAfterThePieceRests) {
    config().Cof_Time_DropOverDelay = 0.0f;
    Pieces* p = column(2, {1})[0];
    std::int32_t restFrame = 0;
    for (std::int32_t n = 1; n < 200 && restFrame == 0; ++n) {
        frame();
        if (p->DropState == DropState::DropState_None) restFrame = n;
        EXPECT_FALSE(drop().handleComplete()) << "frame " << n;
    }
    ASSERT_GT(restFrame, 0);
    EXPECT_TRUE(p->MovedOverJust);
    EXPECT_TRUE(drop().movePosLockList.empty()) << "only the rest frame holds the board";
    EXPECT_LE(drop().moveOverWaitTime, 0.001f);
    frame();
    EXPECT_FALSE(p->MovedOverJust);
    EXPECT_TRUE(drop().handleComplete());
}

// A moving piece has arrived once either moving axis is past its cell's centre or short of it by
// at most 0.4 of the frame's move; an axis it does not move along never counts.
TEST_F(DropControlV2ColumnTest, ArrivalCountsAMovingAxisPastTheCentreOrWithinTheTolerance) {
    constexpr float kMove = 0.1f;  // tolerance 0.04
    const struct {
        const char* name;
        CoordinateInt direction;
        float dx;  // offset from the centre
        float dy;
        bool arrived;
    } kCases[] = {
        {"down, short within", {0, -1}, 0.0f, 0.039f, true},
        {"down, short beyond", {0, -1}, 0.0f, 0.041f, false},
        {"down, past", {0, -1}, 0.0f, -0.3f, true},
        {"down, at the centre", {0, -1}, 0.0f, 0.0f, true},
        {"up, short within", {0, 1}, 0.0f, -0.039f, true},
        {"up, short beyond", {0, 1}, 0.0f, -0.041f, false},
        {"up, past", {0, 1}, 0.0f, 0.3f, true},
        {"right, short within", {1, 0}, -0.039f, 0.0f, true},
        {"right, short beyond", {1, 0}, -0.041f, 0.0f, false},
        {"right, past", {1, 0}, 0.3f, 0.0f, true},
        {"left, short within", {-1, 0}, 0.039f, 0.0f, true},
        {"left, short beyond", {-1, 0}, 0.041f, 0.0f, false},
        {"left, past", {-1, 0}, -0.3f, 0.0f, true},
        {"down, the still axis past", {0, -1}, 5.0f, 0.5f, false},
        {"diagonal, only y within", {1, -1}, -0.5f, 0.039f, true},
        {"diagonal, only x within", {1, -1}, -0.039f, 0.5f, true},
        {"diagonal, neither", {1, -1}, -0.041f, 0.041f, false},
        {"no direction, at the centre", {0, 0}, 0.0f, 0.0f, false},
    };
    Pieces* p = column(3, {1})[0];
    const MatchVec2 target = centre(0, 1);
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const MatchVec2 start(target.X() + c.dx, target.Y() + c.dy);
        p->DropState = DropState::DropState_Dropping;
        p->MoveDirection = c.direction;
        p->ArriveTargetPos = false;
        p->CurrentPos = start;
        EXPECT_EQ(drop().checkMovingPiecesArriveTargetPos(p, kMove), c.arrived);
        EXPECT_EQ(p->ArriveTargetPos, c.arrived);
        EXPECT_EQ(p->CurrentPos, c.arrived ? target : start) << "an arrival snaps to the centre";
    }
    // Only a dropping piece that is not being removed can arrive.
    p->CurrentPos = target;
    p->MoveDirection = CoordinateInt(0, -1);
    p->ArriveTargetPos = false;
    p->DropState = DropState::DropState_None;
    EXPECT_FALSE(drop().checkMovingPiecesArriveTargetPos(p, kMove));
    p->DropState = DropState::DropState_Dropping;
    p->MatchState = MatchState::MatchState_Matching;
    EXPECT_FALSE(drop().checkMovingPiecesArriveTargetPos(p, kMove));
    EXPECT_FALSE(p->ArriveTargetPos);
    EXPECT_FALSE(drop().checkMovingPiecesArriveTargetPos(nullptr, kMove));
    p->MatchState = MatchState::MatchState_None;
    p->DropState = DropState::DropState_None;
}

TEST_F(DropControlV2ColumnTest, UnderAGlobalDropLockMovesFinishButNothingNewStarts) {
    plainBoard(1, 4);
    Pieces* p = piece(0, 2);
    ItemPiecesCreate* s = spawner(0, 3, 1);
    startBoard();
    frame();
    Pieces* spawned = pool_.getPiecesWithPos(0, 3);
    ASSERT_NE(spawned, nullptr);
    EXPECT_EQ(spawned->CurrentPos, centre(0, 4)) << "from one cell above its spawner";
    EXPECT_EQ(p->Row, 1);

    pool_.increaseGlobalDropLock();
    for (int n = 0; n < 120; ++n) {
        frame();
        EXPECT_FALSE(drop().handleComplete());
    }
    EXPECT_EQ(p->Row, 1) << "it finished its move and stopped, although the cell below is empty";
    EXPECT_EQ(p->DropState, DropState::DropState_None);
    EXPECT_EQ(spawned->Row, 3);
    EXPECT_EQ(spawned->DropState, DropState::DropState_None);
    EXPECT_EQ(pool_.getPiecesWithPos(0, 0), nullptr);
    EXPECT_EQ(s->totalDropCount, 1);
    EXPECT_TRUE(drop().movePosLockList.empty()) << "cell locks still run out";

    pool_.decreaseGlobalDropLock();
    ASSERT_GT(runUntilSettled(600), 0);
    EXPECT_EQ(emptyFillableCells(), 0);
    EXPECT_EQ(s->totalDropCount, 3);
}

TEST_F(DropControlV2ColumnTest, MatchingPieceStopsWhereItIsAndLeavesTheDropList) {
    Pieces* p = column(3, {1})[0];
    frame();
    ASSERT_EQ(recorder_.drops.size(), 1u);
    EXPECT_EQ(recorder_.drops[0].pieces, std::vector<Pieces*>{p});
    p->MatchState = MatchState::MatchState_Matching;
    frame();
    EXPECT_EQ(recorder_.drops.size(), 1u) << "nothing else moved";
    EXPECT_EQ(p->DropState, DropState::DropState_None);
    EXPECT_TRUE(drop().recordMovingList.empty());
    EXPECT_TRUE(drop().recordMovedOverJustList.empty()) << "a matching piece is not a rested one";
}

TEST_F(DropControlV2ColumnTest, DropMessagesListEachMovingPieceOnceUntilTheFrameItStops) {
    plainBoard(1, 6);
    spawner(0, 5, 1);
    startBoard();
    std::map<const Pieces*, std::int32_t> restFrame;
    for (std::int32_t n = 1; n <= 400; ++n) {
        frame();
        for (std::int32_t r = 0; r < 6; ++r) {
            const Pieces* p = pool_.getPiecesWithPos(0, r);
            if (p != nullptr && p->MovedOverJust) restFrame[p] = n;
        }
        if (drop().handleComplete()) break;
    }
    ASSERT_TRUE(drop().handleComplete());
    ASSERT_EQ(restFrame.size(), 6u);
    for (const DropMessageRecorder::DropPost& post : recorder_.drops) {
        SCOPED_TRACE(post.frame);
        const std::set<Pieces*> unique(post.pieces.begin(), post.pieces.end());
        EXPECT_EQ(unique.size(), post.pieces.size());
        for (const Pieces* p : post.pieces) {
            ASSERT_TRUE(restFrame.count(p));
            EXPECT_LE(post.frame, restFrame[p]) << "listed up to and with the frame it comes to rest";
        }
    }
    // Each piece is in the post of the frame it came to rest.
    for (const auto& [p, at] : restFrame) {
        const auto post = std::find_if(recorder_.drops.begin(), recorder_.drops.end(),
                                       [at = at](const auto& d) { return d.frame == at; });
        ASSERT_NE(post, recorder_.drops.end());
        EXPECT_NE(std::find(post->pieces.begin(), post->pieces.end(), p), post->pieces.end());
    }
    // The shared record was reset after each post.
    EXPECT_EQ(context_.objectCache().MsgPiecesDrop_.piecesDropList, nullptr);
}

TEST_F(DropControlV2ColumnTest, SpawnerCreatesOnlyWhenNoSourceOfItsCellCanPassPieces) {
    struct Case {
        const char* name;
        void (*above)(DropControlV2ColumnTest&);  // what stands on (0, 2), over the spawner at (0, 1)
        bool creates;
    };
    const Case cases[] = {
        {"an open empty cell: wait for pieces from there", [](DropControlV2ColumnTest&) {}, false},
        {"a hole", [](DropControlV2ColumnTest& t) { t.element(0, 2, MyElement::Ele_Hole); }, true},
        {"an element filling the cell",
         [](DropControlV2ColumnTest& t) { t.element(0, 2, MyElement::Ele_BlackCandy); }, true},
        {"a piece that comes down instead", [](DropControlV2ColumnTest& t) { t.piece(0, 2); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        drop_.reset();
        plainBoard(1, 3);
        piece(0, 0);
        ItemPiecesCreate* s = spawner(0, 1, 1);
        c.above(*this);
        startBoard();
        for (int n = 0; n < 5; ++n) frame();
        EXPECT_EQ(s->totalDropCount, c.creates ? 1 : 0);
    }
}

// The model remembers which line cells are empty from one frame to the next; a change made
// between frames by anyone else must be seen by the next frame, as if nothing were remembered.
TEST_F(DropControlV2ColumnTest, ChangesMadeBetweenFramesAreSeenByTheNextFrame) {
    struct Case {
        const char* name;
        void (*change)(DropControlV2ColumnTest&, const std::vector<Pieces*>&);
        std::int32_t emptyRow;  // the gap the change leaves; -1: none
        bool filled;            // the piece above takes it within a frame
    };
    const Case cases[] = {
        {"a piece deleted under others",
         [](DropControlV2ColumnTest& t, const std::vector<Pieces*>& p) { t.pool_.deletePieces(p[1]); }, 1,
         true},
        {"a piece placed on top, the bottom one deleted",
         [](DropControlV2ColumnTest& t, const std::vector<Pieces*>& p) {
             t.piece(0, 4);
             t.pool_.deletePieces(p[0]);
         },
         0, true},
        {"a piece deleted and its cell made a hole",
         [](DropControlV2ColumnTest& t, const std::vector<Pieces*>& p) {
             t.pool_.deletePieces(p[1]);
             t.element(0, 1, MyElement::Ele_Hole);
         },
         1, false},
        {"the cell under a piece locked against filling",
         [](DropControlV2ColumnTest& t, const std::vector<Pieces*>& p) {
             t.pool_.deletePieces(p[1]);
             t.pool_.increaseStateAtColumnRow(0, 1, ChessBoardStateEnum::ChessBoardState_ForbidFill, 1);
         },
         1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        drop_.reset();
        const std::vector<Pieces*> p = column(5, {0, 1, 2, 3});
        for (int n = 0; n < 3; ++n) frame();  // at rest, and remembered so
        ASSERT_EQ(pool_.getPiecesWithPos(0, 2), p[2]);
        c.change(*this, p);
        frame();
        const Pieces* above = c.emptyRow == 0 ? p[1] : p[2];
        EXPECT_EQ(pool_.getPiecesWithPos(0, c.emptyRow) == above, c.filled);
        EXPECT_EQ(above->Row, c.filled ? c.emptyRow : c.emptyRow + 1);
    }
}

// Within a fall most frames change no piece's state; whatever changes a piece between the move
// step and the rest step of a frame is still seen by the rest step.
TEST_F(DropControlV2ColumnTest, ChangesMadeBetweenTheMoveAndRestStepsAreSeenByTheRestStep) {
    struct Case {
        const char* name;
        void (*change)(DropControlV2ColumnTest&, Pieces*);
        bool posted;   // the changed piece is in the frame's drop message
        bool listed;   // it stays in the moving list (a matching one leaves it in the next move step)
        bool resting;  // it is brought to rest
    };
    const Case cases[] = {
        {"it starts matching",
         [](DropControlV2ColumnTest&, Pieces* p) { p->MatchState = MatchState::MatchState_Matching; }, false,
         true, false},
        {"it stops dropping",
         [](DropControlV2ColumnTest&, Pieces* p) { p->DropState = DropState::DropState_None; }, true, false,
         true},
        {"it is found arrived",
         [](DropControlV2ColumnTest& t, Pieces* p) { t.drop().checkMovingPiecesArriveTargetPos(p, 1.0e6f); },
         true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        drop_.reset();
        const std::vector<Pieces*> p = column(12, {10, 11});
        // Frames of the fall until a move step in which neither piece reaches its cell's centre,
        // after a frame like it, so the rest step has nothing of its own to do.
        std::int32_t quiet = 0;
        for (std::int32_t n = 0; n < 200 && quiet < 2; ++n) {
            recorder_.frame = ++frames_;
            drop().updateMovePosUnlock(kFrame);  // the steps of update, one by one
            drop().updatePiecesMove(kFrame);
            const bool arrived = p[0]->ArriveTargetPos || p[1]->ArriveTargetPos;
            quiet = arrived || drop().recordMovingList.size() != 2 ? 0 : quiet + 1;
            if (quiet == 2) break;
            drop().checkPiecesMove();
            drop().resumePiecesMovedOverJust();
            drop().checkPiecesOverMove(kFrame);
        }
        ASSERT_EQ(quiet, 2);
        Pieces* const changed = p[1];
        const Pieces* const other = p[0];
        c.change(*this, changed);
        const std::size_t posts = recorder_.drops.size();
        drop().checkPiecesOverMove(kFrame);
        ASSERT_EQ(recorder_.drops.size(), posts + 1);
        const std::vector<Pieces*>& moved = recorder_.drops.back().pieces;
        EXPECT_EQ(std::count(moved.begin(), moved.end(), changed), c.posted ? 1 : 0);
        EXPECT_EQ(std::count(moved.begin(), moved.end(), other), 1);
        ASSERT_EQ(drop().recordMovingList.size(), c.listed ? 2u : 1u);
        EXPECT_EQ(drop().recordMovingList[0].get(), other);
        EXPECT_EQ(drop().recordMovedOverJustList.size(), c.resting ? 1u : 0u);
        if (c.resting) {
            EXPECT_EQ(changed->DropState, DropState::DropState_None);
            EXPECT_EQ(changed->MoveSpeed, 0.0f);
        }
    }
}

// Between frames the model reads again only the piece-grid columns written since it last
// looked: a cell emptied in any one column, by any writer, is still filled in the next frame,
// and the columns nobody wrote keep their pieces.
TEST_F(DropControlV2Test, CellEmptiedInAnyColumnBetweenFramesIsFilledInTheNextFrame) {
    struct Case {
        const char* name;
        std::int32_t column;
        bool byHand;  // the cell's ref cleared straight on the grid, the piece left alive
    };
    const Case cases[] = {
        {"deleted in the first column", 0, false},
        {"deleted in the middle column", 1, false},
        {"deleted in the last column", 2, false},
        {"taken off the grid in the last column", 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        drop_.reset();
        plainBoard(3, 5);
        std::vector<std::vector<Pieces*>> p(3);
        for (std::int32_t col = 0; col < 3; ++col) {
            for (std::int32_t row = 0; row < 4; ++row) p[col].push_back(piece(col, row));
        }
        startBoard();
        for (int n = 0; n < 3; ++n) frame();  // at rest, and remembered so
        if (c.byHand) {
            pool_._chessBoard.at(c.column, 1)->reset();
        } else {
            pool_.deletePieces(p[c.column][1]);
        }
        frame();
        EXPECT_EQ(pool_.getPiecesWithPos(c.column, 1), p[c.column][2]);
        EXPECT_EQ(p[c.column][2]->Row, 1);
        for (std::int32_t col = 0; col < 3; ++col) {
            if (col == c.column) continue;
            for (std::int32_t row = 0; row < 4; ++row) {
                EXPECT_EQ(pool_.getPiecesWithPos(col, row), p[col][row]) << col << "," << row;
            }
        }
    }
}

// A cell with two feeders draws one of them on each visit of its lines; an empty pick brings
// nothing even while the other feeder holds a piece.
TEST_F(DropControlV2Test, CellFedByTwoNeighboursTakesOnlyFromTheRandomPick) {
    // (1, 0) is fed from the left (0, 0) pointing right and the right (2, 0) pointing left.
    std::set<bool> outcomes;
    for (std::uint64_t seed = 1; seed <= 24; ++seed) {
        SCOPED_TRACE(seed);
        drop_.reset();
        plainBoard(3, 2);
        element(1, 1, MyElement::Ele_Hole);
        road(0, 0, 2);
        road(2, 0, 4);
        Pieces* p = piece(0, 0);
        startBoard();
        ASSERT_EQ(pool_.totalMoveLineList.size(), 2u);
        pool_.setChessBoardSeed(seed);
        const std::uint64_t state = globals().random_next;
        const std::int32_t first = pool_.RandomInt(0, 1);   // the visit from the line through (0, 0)
        const std::int32_t second = pool_.RandomInt(0, 1);  // the visit from the line through (2, 0)
        globals().random_next = state;
        const bool expected = first == 0 || second == 0;
        frame();
        EXPECT_EQ(p->Row == 0 && p->Column == 1, expected);
        outcomes.insert(expected);
    }
    EXPECT_EQ(outcomes.size(), 2u);
}

TEST_F(DropControlV2Test, FencedSourceIsPassedOverForTheNextOne) {
    struct Case {
        const char* name;
        std::vector<std::int32_t> fencedColumns;  // feeders fenced off on their way out
        std::int32_t from;                        // the column (1, 0) takes from; -1 nothing
    };
    const Case cases[] = {
        {"left fenced", {0}, 2},
        {"both fenced", {0, 2}, -1},
    };
    for (const Case& c : cases) {
        for (std::uint64_t seed = 1; seed <= 8; ++seed) {
            SCOPED_TRACE(testing::Message() << c.name << " seed " << seed);
            drop_.reset();
            plainBoard(3, 2);
            element(1, 1, MyElement::Ele_Hole);
            road(0, 0, 2);
            road(2, 0, 4);
            Pieces* left = piece(0, 0);
            Pieces* right = piece(2, 0);
            for (const std::int32_t col : c.fencedColumns) {
                element(col, 0, MyElement::Ele_Fence, 1, col == 0 ? 1 : 3);  // its side towards (1, 0)
            }
            startBoard();
            ASSERT_TRUE(pool_.ExistFenceThisRound);
            pool_.setChessBoardSeed(seed);
            for (int n = 0; n < 3; ++n) frame();
            const Pieces* got = pool_.getPiecesWithPos(1, 0);
            EXPECT_EQ(got, c.from == 0 ? left : c.from == 2 ? right : nullptr);
        }
    }
}

TEST_F(DropControlV2Test, DiagonalStepCoversTheStraightLengthAlongTheDiagonal) {
    plainBoard(3, 3);
    element(1, 1, MyElement::Ele_Hole);
    for (const CoordinateInt c :
         {CoordinateInt{0, 0}, CoordinateInt{0, 1}, CoordinateInt{2, 0}, CoordinateInt{2, 1}}) {
        piece(c.column, c.row);
    }
    startBoard();
    frame(0.02f);
    Pieces* p = pool_.getPiecesWithPos(1, 0);
    ASSERT_NE(p, nullptr) << "the gap under the hole is filled from a diagonal";
    const CoordinateInt d = p->MoveDirection;
    ASSERT_EQ(std::abs(d.column), 1);
    ASSERT_EQ(d.row, -1);
    const CoordinateInt from{1 - d.column, 1};
    EXPECT_EQ(pool_.getPiecesWithPos(from.column, from.row), nullptr);
    EXPECT_TRUE(locked(from.column, from.row));
    EXPECT_EQ(p->CurrentPos, centre(from.column, from.row));

    frame(0.02f);
    const float speed = config().Cof_VerticalDropSpeedStart + config().Cof_VerticalDropSpeedUp * 0.02f;
    const float step = speed * 0.02f / 1.4142135f;
    EXPECT_FLOAT_EQ(p->CurrentPos.X(),
                    centre(from.column, from.row).X() + step * static_cast<float>(d.column));
    EXPECT_FLOAT_EQ(p->CurrentPos.Y(), centre(from.column, from.row).Y() - step);
    ASSERT_GT(runUntilSettled(300), 0);
    EXPECT_EQ(p->CurrentPos, centre(1, 0));
}

TEST_F(DropControlV2Test, DiagonalFillComesOnlyFromUpstreamNeighbours) {
    // (1, 1) sits under a hole: its bottom diagonals flow away from it and never feed it.
    plainBoard(3, 3);
    element(1, 2, MyElement::Ele_Hole);
    std::vector<Pieces*> below;
    for (const CoordinateInt c : {CoordinateInt{0, 0}, CoordinateInt{1, 0}, CoordinateInt{2, 0},
                                  CoordinateInt{0, 1}, CoordinateInt{2, 1}}) {
        below.push_back(piece(c.column, c.row));
    }
    startBoard();
    for (int n = 0; n < 30; ++n) frame();
    EXPECT_EQ(pool_.getPiecesWithPos(1, 1), nullptr);
    for (const Pieces* p : below) EXPECT_EQ(p->DropState, DropState::DropState_None);

    Pieces* upstream = piece(2, 2);
    frame();
    EXPECT_EQ(pool_.getPiecesWithPos(1, 1), upstream);
    EXPECT_EQ(upstream->MoveDirection, CoordinateInt(-1, -1));
}

TEST_F(DropControlV2Test, DiagonalsAreTriedInARandomOrderFromTheBoardStream) {
    std::set<std::int32_t> sources;
    for (std::uint64_t seed = 1; seed <= 16; ++seed) {
        SCOPED_TRACE(seed);
        drop_.reset();
        plainBoard(3, 3);
        element(1, 1, MyElement::Ele_Hole);
        for (const CoordinateInt c :
             {CoordinateInt{0, 0}, CoordinateInt{0, 1}, CoordinateInt{0, 2}, CoordinateInt{2, 0},
              CoordinateInt{2, 1}, CoordinateInt{2, 2}, CoordinateInt{1, 2}}) {
            piece(c.column, c.row);
        }
        startBoard();
        pool_.setChessBoardSeed(seed);
        // The draws of the frame: the first line of the diagonal pass, then the order of the four
        // diagonals (top left, top right, bottom left, bottom right) of the one gap.
        const std::uint64_t state = globals().random_next;
        pool_.RandomInt(0, static_cast<std::int32_t>(pool_.totalMoveLineList.size()) - 1);
        std::vector<std::int32_t> order{-1, 1, -1, 1};  // column steps; the first two go up
        std::vector<bool> up{true, true, false, false};
        std::int32_t expectedColumn = -1;
        while (!order.empty()) {
            const auto k =
                static_cast<std::size_t>(pool_.RandomInt(0, static_cast<std::int32_t>(order.size()) - 1));
            if (up[k] && expectedColumn == -1) expectedColumn = 1 + order[k];
            order.erase(order.begin() + static_cast<std::ptrdiff_t>(k));
            up.erase(up.begin() + static_cast<std::ptrdiff_t>(k));
        }
        globals().random_next = state;
        Pieces* fromLeft = pool_.getPiecesWithPos(0, 1);
        Pieces* fromRight = pool_.getPiecesWithPos(2, 1);
        frame();
        EXPECT_EQ(pool_.getPiecesWithPos(1, 0), expectedColumn == 0 ? fromLeft : fromRight);
        sources.insert(expectedColumn);
    }
    EXPECT_EQ(sources.size(), 2u);
}

// The match control's scans keep their last answers between frames; pieces carried through a
// transmitter must still be seen, frame by frame, as by a control that has never scanned.
TEST_F(DropControlV2Test, MovesThroughATransmitterAreSeenByTheMatchScansEveryFrame) {
    plainBoard(1, 7);
    element(0, 3, MyElement::Ele_Hole);
    transmit(0, 4, 0, 2);
    for (std::int32_t r = 4; r < 7; ++r) {
        piece(0, r);
    }
    startBoard();
    MatchControl kept(pool_);
    kept.initData();
    bool sawLine = false;
    for (std::int32_t n = 0; n < 120; ++n) {
        SCOPED_TRACE(testing::Message() << "frame " << n);
        const bool line = kept.isExistCouldMatchs();
        MatchControl fresh(pool_);
        fresh.initData();
        ASSERT_EQ(line, fresh.isExistCouldMatchs());
        ASSERT_EQ(kept.handleComplete(), fresh.handleComplete());
        sawLine = sawLine || line;
        frame();
    }
    EXPECT_TRUE(sawLine) << "the three pieces meet below the exit";
    EXPECT_NE(pool_.getPiecesWithPos(0, 0), nullptr);
}

// Whoever receives the transmitter message may empty cells; one the pulls have not reached yet
// is pulled into in the same frame.
TEST_F(DropControlV2Test, ACellEmptiedByATransmitterMessageReceiverIsFilledInTheSameFrame) {
    struct Remover : MsgDispatchDelegate {
        MatchDataPool* pool = nullptr;
        CoordinateInt cell;
        void receiveMsg(MsgDispatchType msgType, const MsgBase&) override {
            if (msgType == MsgDispatchType::Msg_TransmitStart) {
                if (Pieces* p = pool->getPiecesWithPos(cell.column, cell.row)) {
                    pool->deletePieces(p);
                }
            }
        }
    };
    plainBoard(2, 7);
    element(0, 3, MyElement::Ele_Hole);
    transmit(0, 4, 0, 2);
    piece(0, 0);
    piece(0, 1);
    piece(0, 4);
    std::vector<Pieces*> right;
    for (std::int32_t r = 0; r < 7; ++r) {
        right.push_back(piece(1, r));
    }
    startBoard();
    const auto& lines = pool_.totalMoveLineList;
    ASSERT_FALSE(lines.empty());
    ASSERT_EQ(lines.front().front(), CoordinateInt(0, 0)) << "column 0 is pulled first";
    Remover remover;
    remover.pool = &pool_;
    remover.cell = CoordinateInt(1, 1);
    context_.msgDispatch().registMsgReceive(remover);
    frame();
    context_.msgDispatch().removeMsgReceive(remover);
    ASSERT_EQ(recorder_.transmitStarts.size(), 1u);
    EXPECT_EQ(right[2]->Row, 1) << "the piece above the emptied cell is pulled at once";
    EXPECT_EQ(right[2]->DropState, DropState::DropState_Dropping);
    EXPECT_EQ(pool_.getPiecesWithPos(1, 1), right[2]);
}

TEST_F(DropControlV2Test, ListingATransmitterCopyWakesTheSleepingItemControl) {
    plainBoard(1, 5);
    element(0, 2, MyElement::Ele_Hole);
    transmit(0, 3, 0, 1);
    piece(0, 3);
    startBoard();
    expectListedCopyWakesSleepingItemControl([&] { frame(); });
}

TEST_F(DropControlV2Test, PieceThroughATransmitterShowsACopyPastTheEntranceUntilItReachesTheExit) {
    // One column with a hole at row 2: the entrance (0, 3) sends pieces to the exit (0, 1).
    plainBoard(1, 5);
    element(0, 2, MyElement::Ele_Hole);
    transmit(0, 3, 0, 1);
    Pieces* p = piece(0, 3);
    ItemBase* fly = element(0, 3, MyElement::Ele_Fly, 2);
    ASSERT_NE(fly, nullptr);
    startBoard();

    frame();
    ASSERT_EQ(p->Row, 1) << "on the exit cell";
    EXPECT_EQ(p->CurrentPos, centre(0, 2)) << "entering from one cell upstream of the exit";
    EXPECT_EQ(p->MoveDirection, CoordinateInt(0, -1));
    ASSERT_EQ(recorder_.transmitStarts.size(), 1u);
    ASSERT_NE(recorder_.transmitStarts[0].first, nullptr);
    ASSERT_NE(recorder_.transmitStarts[0].second, nullptr);
    EXPECT_EQ(recorder_.transmitStarts[0].first->ElementType(), MyElement::Ele_Transmit_In);
    EXPECT_EQ(recorder_.transmitStarts[0].first->Row, 3);
    EXPECT_EQ(recorder_.transmitStarts[0].second->ElementType(), MyElement::Ele_Transmit_Out);
    EXPECT_EQ(recorder_.transmitStarts[0].second->Row, 1);

    ASSERT_EQ(pool_.transmitCopyList.size(), 2u);
    auto* copy = static_cast<Pieces*>(pool_.transmitCopyList[0].get());
    auto* flyCopy = static_cast<ItemBase*>(pool_.transmitCopyList[1].get());
    ASSERT_EQ(copy->BlockType, BlockTypeEnum::Block_Pieces);
    EXPECT_EQ(copy->MirroringPieces, p);
    EXPECT_EQ(copy->PiecesType, p->PiecesType);
    EXPECT_EQ(copy->Column, 0);
    EXPECT_EQ(copy->Row, 2) << "one cell past the entrance";
    EXPECT_EQ(copy->CurrentPos, centre(0, 3));
    EXPECT_EQ(pool_.getPiecesWithPos(0, 2), nullptr) << "a copy never stands on the board";
    ASSERT_EQ(flyCopy->ElementType(), MyElement::Ele_Fly);
    EXPECT_EQ(flyCopy->ItemLevel(), 2);
    EXPECT_EQ(flyCopy->attachedPieces(), copy);
    const std::uint64_t copyId = copy->ObjUUID();
    const std::uint64_t flyCopyId = flyCopy->ObjUUID();
    ASSERT_EQ(recorder_.drops.size(), 1u);
    EXPECT_EQ(recorder_.drops[0].pieces, (std::vector<Pieces*>{p, copy}));

    std::int32_t arrivalFrame = 0;
    while (arrivalFrame == 0 && frames_ < 200) {
        frame();
        if (p->Row == 0) {
            arrivalFrame = frames_;  // reached the exit's centre and was sent on this frame
        } else {
            ASSERT_FALSE(pool_.transmitCopyList.empty());
            const float dist = p->CurrentPos.distance(centre(0, 1));
            EXPECT_NEAR(copy->CurrentPos.Y(), centre(0, 2).Y() + dist, 1e-4f)
                << "the copy slides as the piece does";
            EXPECT_NE(
                std::find(recorder_.drops.back().pieces.begin(), recorder_.drops.back().pieces.end(), copy),
                recorder_.drops.back().pieces.end());
        }
    }
    ASSERT_GT(arrivalFrame, 0);
    EXPECT_EQ(recorder_.transmitOvers, (std::vector<std::uint64_t>{copyId, flyCopyId}));
    EXPECT_EQ(recorder_.transmitOverFrames, (std::vector<std::int32_t>{arrivalFrame, arrivalFrame}));
    EXPECT_TRUE(pool_.transmitCopyList.empty());
    ASSERT_GT(runUntilSettled(300), 0);
    EXPECT_EQ(p->Row, 0);
}

TEST_F(DropControlV2Test, PiecesThatMayNotMoveStayPut) {
    struct Case {
        const char* name;
        void (*hold)(DropControlV2Test&, Pieces&);
    };
    const Case cases[] = {
        {"drop locked", [](DropControlV2Test&, Pieces& p) { p.increaseDropLock(1); }},
        {"matching", [](DropControlV2Test&, Pieces& p) { p.MatchState = MatchState::MatchState_Matching; }},
        {"combining", [](DropControlV2Test&, Pieces& p) { p.BeInCombining = true; }},
        {"being swapped", [](DropControlV2Test&, Pieces& p) { p.BeInSwapping = true; }},
        {"under honey", [](DropControlV2Test& t, Pieces&) { t.element(0, 1, MyElement::Ele_Honey, 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        drop_.reset();
        plainBoard(1, 2);
        Pieces* p = piece(0, 1);
        c.hold(*this, *p);
        startBoard();
        EXPECT_FALSE(drop().piecesCouldDropDown(*p));
        for (int n = 0; n < 5; ++n) frame();
        EXPECT_EQ(p->Row, 1);
        EXPECT_EQ(pool_.getPiecesWithPos(0, 0), nullptr);
    }
}

// A piece that may not move (under honey) above a gap: the gap is fed from a diagonal
// neighbour upstream, though the cell above it is taken.
TEST_F(DropControlV2Test, GapBelowAPieceThatMayNotMoveIsFedDiagonally) {
    plainBoard(3, 3);
    for (const CoordinateInt c : {CoordinateInt{0, 0}, CoordinateInt{2, 0}, CoordinateInt{0, 1},
                                  CoordinateInt{1, 1}, CoordinateInt{2, 1}, CoordinateInt{1, 2}}) {
        piece(c.column, c.row);
    }
    element(1, 1, MyElement::Ele_Honey, 1);
    Pieces* held = pool_.getPiecesWithPos(1, 1);
    startBoard();
    ASSERT_GT(runUntilSettled(200), 0);
    EXPECT_NE(pool_.getPiecesWithPos(1, 0), nullptr);
    EXPECT_EQ(pool_.getPiecesWithPos(1, 1), held);
}

// The lines were found free of blocking items while the board filled; an item placed on the
// settled board afterwards must be seen, so the gap under it is still fed diagonally.
TEST_F(DropControlV2Test, GapUnderAnItemPlacedOnASettledBoardIsFedDiagonally) {
    struct Case {
        const char* name;
        void (*block)(DropControlV2Test&);  // blocks (1, 1) over the gap at (1, 0)
    };
    const Case cases[] = {
        {"a blocking element in the piece's place",
         [](DropControlV2Test& t) {
             t.pool_.deletePieces(t.pool_.getPiecesWithPos(1, 1));
             t.element(1, 1, MyElement::Ele_Snow, 1);
         }},
        {"honey on the piece above", [](DropControlV2Test& t) { t.element(1, 1, MyElement::Ele_Honey, 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        drop_.reset();
        plainBoard(3, 3);
        for (std::int32_t col = 0; col < 3; ++col) spawner(col, 2);
        startBoard();
        ASSERT_GT(runUntilSettled(400), 0);
        ASSERT_EQ(emptyFillableCells(), 0);

        c.block(*this);
        pool_.deletePieces(pool_.getPiecesWithPos(1, 0));
        ASSERT_GT(runUntilSettled(400), 0);
        EXPECT_NE(pool_.getPiecesWithPos(1, 0), nullptr);
        EXPECT_EQ(emptyFillableCells(), 0);
    }
}

// A settled board is asked again every frame: a gap opened by any writer, not only by a match,
// is seen and filled from above.
TEST_F(DropControlV2Test, SettledBoardFillsAGapWhicheverWriterOpenedIt) {
    struct Case {
        const char* name;
        bool snowAtMiddle;  // (1, 1) holds a blocking element instead of a piece
        void (*open)(DropControlV2Test&);
        CoordinateInt gap;  // the cell the writer empties
    };
    const Case cases[] = {
        {"a piece deleted",
         false,
         [](DropControlV2Test& t) { t.pool_.deletePieces(t.pool_.getPiecesWithPos(1, 0)); },
         {1, 0}},
        {"a piece swapped with an empty cell",
         false,
         [](DropControlV2Test& t) {
             t.pool_.performSwap(*t.pool_.getPiecesWithPos(1, 0), CoordinateInt{1, 3});
         },
         {1, 0}},
        {"a blocking element removed",
         true,
         [](DropControlV2Test& t) {
             t.pool_.deleteItem(t.pool_.getItemsAtColumnRow(1, 1)->getPiecesOrderItem());
         },
         {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        drop_.reset();
        plainBoard(3, 4);
        for (std::int32_t col = 0; col < 3; ++col) {
            for (std::int32_t r = 0; r < 3; ++r) {
                if (c.snowAtMiddle && col == 1 && r == 1) {
                    element(1, 1, MyElement::Ele_Snow, 1);
                } else {
                    piece(col, r);
                }
            }
        }
        startBoard();
        ASSERT_GT(runUntilSettled(200), 0);
        ASSERT_EQ(pool_.getPiecesWithPos(c.gap.column, c.gap.row) == nullptr, c.snowAtMiddle);

        c.open(*this);
        ASSERT_EQ(pool_.getPiecesWithPos(c.gap.column, c.gap.row), nullptr);
        frame();
        EXPECT_FALSE(drop().handleComplete()) << "the gap is seen in the next frame";
        ASSERT_GT(runUntilSettled(200), 0);
        EXPECT_NE(pool_.getPiecesWithPos(c.gap.column, c.gap.row), nullptr);
        for (std::int32_t col = 0; col < 3; ++col) {
            bool gapBelow = false;
            for (std::int32_t r = 0; r < 4; ++r) {
                const bool empty = canHoldPieces(col, r) && pool_.getPiecesWithPos(col, r) == nullptr;
                EXPECT_FALSE(gapBelow && pool_.getPiecesWithPos(col, r) != nullptr)
                    << "a piece rests above a gap in column " << col;
                gapBelow = gapBelow || empty;
            }
        }
    }
}

// A board whose every line cell holds a piece is remembered as full; a gap opened afterwards by
// any writer must still be pulled into at the next frame.
TEST_F(DropControlV2Test, AFullBoardSeesAGapOpenedAfterItWasRemembered) {
    struct Case {
        const char* name;
        void (*open)(DropControlV2Test&);
    };
    const Case cases[] = {
        {"a piece deleted",
         [](DropControlV2Test& t) { t.pool_.deletePieces(t.pool_.getPiecesWithPos(1, 0)); }},
        {"the cell written directly", [](DropControlV2Test& t) { t.pool_._chessBoard.at(1, 0)->reset(); }},
        {"a piece moved to another cell by hand",
         [](DropControlV2Test& t) {
             Pieces* moved = t.pool_.getPiecesWithPos(1, 0);
             t.pool_.deletePieces(t.pool_.getPiecesWithPos(2, 3));
             t.pool_.addPiecesAtColumnRow(moved, 2, 3);
             t.pool_._chessBoard.at(1, 0)->reset();
         }},
        {"a piece released while its cell still refers to it",
         [](DropControlV2Test& t) {
             // Filed as another cell's, so deleting it leaves its own cell unwritten.
             Pieces* gone = t.pool_.getPiecesWithPos(1, 0);
             gone->Row = 3;
             t.pool_.deletePieces(gone);
             t.pool_.releaseDeletedObjects();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        drop_.reset();
        plainBoard(3, 4);
        for (std::int32_t col = 0; col < 3; ++col) {
            for (std::int32_t r = 0; r < 4; ++r) piece(col, r);
        }
        startBoard();
        for (int n = 0; n < 5; ++n) frame();  // walked and remembered as full
        const Pieces* above = pool_.getPiecesWithPos(1, 1);
        ASSERT_NE(above, nullptr);

        c.open(*this);
        ASSERT_EQ(pool_.getPiecesWithPos(1, 0), nullptr);
        frame();
        EXPECT_FALSE(drop().handleComplete()) << "the gap is seen in the next frame";
        ASSERT_GT(runUntilSettled(200), 0);
        EXPECT_EQ(pool_.getPiecesWithPos(1, 0), above) << "the piece above fell into the gap";
        EXPECT_EQ(pool_.getPiecesWithPos(1, 3), nullptr);
    }
}

// A board remembered as full is not walked again, yet each of its frames makes the one draw a
// walk of it makes (the diagonal pass's first line), and none while the stream is fixed to line 0.
TEST_F(DropControlV2Test, AFullBoardDrawsTheFirstLineEveryFrameAsItsWalkDoes) {
    for (const bool fixedSeed : {false, true}) {
        SCOPED_TRACE(fixedSeed ? "fixed to line 0" : "drawn");
        drop_.reset();
        plainBoard(3, 4);
        for (std::int32_t col = 0; col < 3; ++col) {
            for (std::int32_t r = 0; r < 4; ++r) piece(col, r);
        }
        startBoard();
        globals().fixedSeed = fixedSeed;
        const auto lines = static_cast<std::int32_t>(pool_.totalMoveLineList.size());
        ASSERT_GT(lines, 0);
        for (int n = 0; n < 4; ++n) {  // the first walks and is remembered, the rest are not walked
            SCOPED_TRACE(n);
            const std::uint64_t state = globals().random_next;
            if (!fixedSeed) pool_.RandomInt(0, lines - 1);
            const std::uint64_t expected = globals().random_next;
            globals().random_next = state;
            frame();
            EXPECT_EQ(globals().random_next, expected);
        }
        EXPECT_TRUE(drop().handleComplete());
        globals().fixedSeed = false;
    }
}

// Every level of the list refills from an empty board: each cell that can hold a piece is
// reachable from a spawner, through holes, road lines, road ends, fences and transmitters.
class DropControlV2LevelTest : public DropControlV2Test, public testing::WithParamInterface<const char*> {};

TEST_P(DropControlV2LevelTest, EmptyBoardRefillsToAStableFullBoard) {
    loadLevel(GetParam());
    const std::int32_t frames = runUntilSettled(60 * 30);
    ASSERT_GT(frames, 0) << "did not settle";
    EXPECT_EQ(emptyFillableCells(), 0);
    EXPECT_FALSE(anyPiecesDropping());
    EXPECT_TRUE(drop().recordMovingList.empty());
    EXPECT_TRUE(drop().movePosLockList.empty());
    EXPECT_TRUE(pool_.transmitCopyList.empty());
    // At rest nothing moves and nothing is posted any more.
    const std::size_t posts = recorder_.drops.size();
    for (int n = 0; n < 10; ++n) {
        frame();
        EXPECT_TRUE(drop().handleComplete());
    }
    EXPECT_EQ(recorder_.drops.size(), posts);
}

INSTANTIATE_TEST_SUITE_P(Corpus, DropControlV2LevelTest,
                         testing::Values("plain_4colors.json", "holes_and_roads.json", "transmitters.json",
                                         "spawn_rules_and_drops.json", "fences.json", "collectables.json",
                                         "mission_liquorice_walnut.json", "oversize_focus.json",
                                         "version_1_old_spawners.json", "coin_level.json",
                                         "mission_flies.json"));

// The spawner pass is skipped while the model's flags show every spawner's cell held; a
// spawner's cell emptied by any writer, between frames or by the walk itself, must still be
// filled by its spawner.
TEST_F(DropControlV2Test, SpawnerFillsItsCellWhicheverWriterEmptiedIt) {
    struct Case {
        const char* name;
        void (*open)(DropControlV2Test&);
    };
    const Case cases[] = {
        {"its piece deleted",
         [](DropControlV2Test& t) { t.pool_.deletePieces(t.pool_.getPiecesWithPos(1, 2)); }},
        {"its cell written directly", [](DropControlV2Test& t) { t.pool_._chessBoard.at(1, 2)->reset(); }},
        {"its piece pulled down by a gap below",
         [](DropControlV2Test& t) { t.pool_.deletePieces(t.pool_.getPiecesWithPos(1, 0)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        drop_.reset();
        plainBoard(3, 3);
        std::vector<ItemPiecesCreate*> spawners;
        for (std::int32_t col = 0; col < 3; ++col) {
            for (std::int32_t r = 0; r < 3; ++r) piece(col, r);
            spawners.push_back(spawner(col, 2, 1));
        }
        startBoard();
        ASSERT_GT(runUntilSettled(200), 0);
        for (int n = 0; n < 5; ++n) frame();  // settled and remembered as full
        ASSERT_EQ(spawners[1]->totalDropCount, 0);

        c.open(*this);
        ASSERT_GT(runUntilSettled(200), 0);
        EXPECT_EQ(emptyFillableCells(), 0);
        EXPECT_EQ(spawners[0]->totalDropCount, 0);
        EXPECT_EQ(spawners[1]->totalDropCount, 1) << "the middle spawner made the missing piece";
        EXPECT_EQ(spawners[2]->totalDropCount, 0);
    }
}

}  // namespace drop_control_v2_test
}  // namespace m3
