/*
 * Runs DropControl's gravity model one frame at a time on small hand-built boards and on whole
 * levels, and compares grid cells, positions, speeds and posted messages with worked-out values. A
 * case lays out its board, calls startBoard() and then steps frame(); the control is created on
 * first use, so the board must be ready before that. A piece takes its new cell in the grid as
 * soon as a fall starts, while its CurrentPos follows over later frames, and many checks rest on
 * that difference. Cases in a loop call reset() first, which discards the control, the frame count
 * and the recorded messages.
 */
#include "engine/refill/DropControl.h"

#include "engine/items/ItemCurtain.h"
#include "engine/tests/DropControlTestFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace m3 {
namespace drop_control_test {

constexpr float kFrame = 1.0f / 60.0f;
// The side belongs to the cell the fence is placed on: SideBottom on (0, 2) puts it between rows 2
// and 1, the same border as SideTop on (0, 1).
enum FenceSide : std::int32_t { SideRight = 1, SideBottom = 2, SideLeft = 3, SideTop = 4 };

// The gravity model on a live board, with the gravity section's speeds (displacements per frame).
class GravityDropTest : public DropControlFixture {
public:
    GravityDropTest() {
        // The units differ. Start and maximum speeds are distances per frame, while the speed-up
        // and the slant speed are multiplied by the frame time: 0.284 / 60 adds about 0.0047 to
        // each frame's fall, and 3.32 / 60 makes a slide of about 0.0553 per frame.
        config().Cof_DropModel = 1;
        config().Cof_VerticalDropSpeedStart = 0.049f;
        config().Cof_VerticalDropSpeedUp = 0.284f;
        config().Cof_VerticalDropMaxSpeed = 0.1775f;
        config().Cof_SlantDropSpeed = 3.32f;
        config().Cof_SlantDropGapWithNeighbor = 0.1704f;
        config().Cof_TransDropSpeedStart = 0.0284f;
    }

    DropControl& drop() {
        // Created late so that a case can change the config and build its board first. After
        // reset() the next call builds a new control, and initData() runs once for each.
        if (!drop_) {
            drop_ = std::make_unique<DropControl>(pool_, &host_);
            drop_->initData();
        }
        return *drop_;
    }
    void reset() {
        // Has to come before the next plainBoard(): otherwise drop() would go on returning the
        // control that was set up for the previous case's board.
        drop_.reset();
        frames_ = 0;
        recorder_ = DropMessageRecorder();
    }
    void frame(float dTime = kFrame) {
        // The number is set before the update so that messages posted during it carry the frame
        // they belong to.
        recorder_.frame = ++frames_;
        drop().update(dTime);
    }
    // Frames until the model reports rest, checking the grid after each; -1 when it did not settle.
    std::int32_t runUntilSettled(std::int32_t maxFrames) {
        for (std::int32_t n = 1; n <= maxFrames; ++n) {
            frame();
            expectGridConsistent();
            // HasFailure() covers the whole test, so a check that failed before this call also
            // ends the run here, after one frame. Callers therefore assert a result above 0.
            if (testing::Test::HasFailure()) {
                return -1;
            }
            if (drop().handleComplete()) {
                return n;
            }
        }
        return -1;
    }
    // Every piece on the grid sits in the cell its Column / Row names, once.
    void expectGridConsistent() const {
        const BoardGlobals& g = pool_.boardGlobals();
        for (std::int32_t c = g.S_StartColumn; c <= g.S_EndColumn; ++c) {
            for (std::int32_t r = g.S_StartRow; r <= g.S_EndRow; ++r) {
                // Empty cells are skipped. A piece left behind in its old cell, or entered in two
                // cells, fails because its Column and Row can match just one of them.
                if (const Pieces* p = pool_.getPiecesWithPos(c, r)) {
                    EXPECT_EQ(p->Column, c);
                    EXPECT_EQ(p->Row, r);
                }
            }
        }
    }
    std::int32_t emptyFillableCells() const {
        const BoardGlobals& g = pool_.boardGlobals();
        std::int32_t empty = 0;
        for (std::int32_t c = g.S_StartColumn; c <= g.S_EndColumn; ++c) {
            for (std::int32_t r = g.S_StartRow; r <= g.S_EndRow; ++r) {
                // Cells that cannot hold a piece are left out, so 0 means the board is as full as
                // it can get, even with holes in it.
                if (canHoldPieces(c, r) && pool_.getPiecesWithPos(c, r) == nullptr) {
                    ++empty;
                }
            }
        }
        return empty;
    }
    bool listed(const Pieces* p) const {
        // Reads drop_ directly, so drop() or frame() must have run since the last reset(); before
        // that the pointer is null.
        const auto& list = drop_->normalDropList;
        return std::any_of(list.begin(), list.end(), [p](const PiecesRef& ref) { return ref.get() == p; });
    }
    static bool contains(const std::vector<Pieces*>& list, const Pieces* p) {
        return std::find(list.begin(), list.end(), p) != list.end();
    }
    ItemTransmit* transmitter(MyElement kind, std::int32_t column, std::int32_t row) const {
        // The cast is unchecked but keeps null as null, so a caller can test whether an element
        // was found.
        return static_cast<ItemTransmit*>(pool_.getFixedElement(kind, column, row));
    }
    float tile() { return config().Cof_TileHeight; }

    FakeDropHost host_;
    std::unique_ptr<DropControl> drop_;
    std::int32_t frames_ = 0;
    ItemBase* held_ = nullptr;  // what a case holds back with
};

// ---- Vertical falls ----

TEST_F(GravityDropTest, OneGapUnderAStackPullsTheWholeStackAndTheTopSpawnerFillsInTheSameFrame) {
    // Column 0: an empty bottom cell, five pieces above, a spawner on the top row. Column 1: a
    // spawner under an open empty cell.
    plainBoard(2, 6);
    std::vector<Pieces*> stack;
    for (std::int32_t r = 1; r <= 5; ++r) stack.push_back(piece(0, r));
    ItemPiecesCreate* top = spawner(0, 5);
    // Its column is filled in rows 0 to 2 and open in rows 4 and 5. Its own cell is empty, yet
    // pieces could still arrive from above, which is why it must not spawn.
    ItemPiecesCreate* waiting = spawner(1, 3);
    for (std::int32_t r = 0; r <= 2; ++r) piece(1, r);
    startBoard();

    frame();
    for (std::size_t i = 0; i < stack.size(); ++i) {
        SCOPED_TRACE(i);
        const auto row = static_cast<std::int32_t>(i);
        EXPECT_EQ(stack[i]->Row, row);
        EXPECT_EQ(pool_.getPiecesWithPos(0, row), stack[i]);
        EXPECT_EQ(stack[i]->DropState, DropState::DropState_Dropping);
        EXPECT_EQ(stack[i]->DropType, DropType::DropType_Vertical);
        // Falling is negative Y. In the frame a fall starts the piece has the plain start speed,
        // with no acceleration added yet.
        EXPECT_EQ(stack[i]->SpeedY, -config().Cof_VerticalDropSpeedStart);
        // The grid is ahead of the picture: stack[0] already has Row 0 while it is still drawn at
        // the centre of row 1.
        EXPECT_EQ(stack[i]->CurrentPos, centre(0, row + 1)) << "a fall starts where the piece stood";
        EXPECT_TRUE(listed(stack[i]));
    }
    EXPECT_EQ(top->totalDropCount, 1);
    Pieces* spawned = pool_.getPiecesWithPos(0, 5);
    ASSERT_NE(spawned, nullptr);
    EXPECT_EQ(spawned->DropState, DropState::DropState_Dropping);
    EXPECT_EQ(spawned->CurrentPos, centre(0, 6)) << "one tile above its spawner, as the piece below";
    EXPECT_EQ(waiting->totalDropCount, 0) << "a spawner under an open cell waits for pieces from above";
    EXPECT_EQ(pool_.getPiecesWithPos(1, 3), nullptr);

    // The frame's one post lists the six pieces that started.
    ASSERT_EQ(recorder_.drops.size(), 1u);
    std::vector<Pieces*> started = stack;
    started.push_back(spawned);
    // The comparison includes the order: pieces are listed from the bottom up, with the spawned
    // one last.
    EXPECT_EQ(recorder_.drops[0].pieces, started);
    EXPECT_EQ(context_.objectCache().MsgPiecesDrop_.piecesDropList, nullptr) << "the shared record is reset";
}

TEST_F(GravityDropTest, FallingPieceAcceleratesOnThroughEmptyCellsAndLandsOnlyAtTheBottom) {
    plainBoard(1, 5);
    Pieces* p = piece(0, 4);
    startBoard();

    frame();  // starts: one row down, not moved yet
    ASSERT_EQ(p->Row, 3);
    std::vector<std::int32_t> rows{p->Row};
    float speed = -config().Cof_VerticalDropSpeedStart;
    float y = p->CurrentPos.Y();
    std::int32_t landFrame = 0;
    // The bound keeps a piece that never lands from hanging the test; landFrame then stays 0 and
    // the assertion after the loop reports it.
    while (landFrame == 0 && frames_ < 300) {
        frame();
        if (p->DropState != DropState::DropState_Dropping) {
            landFrame = frames_;
            break;
        }
        // Per-frame displacement: the speed grows by the acceleration times the frame time, up
        // to the maximum, and is added once.
        speed =
            std::max(speed - config().Cof_VerticalDropSpeedUp * kFrame, -config().Cof_VerticalDropMaxSpeed);
        // The position uses the speed already raised in this frame: the first moving frame covers
        // 0.049 + 0.0047 = 0.0537. Speeds are negative, which is why std::max is what limits them
        // to -0.1775.
        y += speed;
        ASSERT_FLOAT_EQ(p->SpeedY, speed);
        ASSERT_FLOAT_EQ(p->CurrentPos.Y(), y);
        EXPECT_EQ(p->CurrentPos.X(), centre(0, 0).X());
        EXPECT_EQ(drop().moveOverWaitTime, 0.0f) << "no landing on the way";
        // A row is noted only when it changes. A skipped row would show as a missing entry, and a
        // bounce back up as an extra one.
        if (rows.back() != p->Row) rows.push_back(p->Row);
    }
    ASSERT_GT(landFrame, 0);
    EXPECT_EQ(rows, (std::vector<std::int32_t>{3, 2, 1, 0}));
    EXPECT_EQ(p->Row, 0);
    EXPECT_EQ(p->CurrentPos, centre(0, 0)) << "snapped to the centre";
    // Landing sets the waiting time that handleComplete() depends on, so the board is not at rest
    // in the landing frame itself.
    EXPECT_EQ(drop().moveOverWaitTime, config().Cof_Time_DropOverDelay);
    EXPECT_FALSE(listed(p)) << "leaves the list in the frame it lands";
    EXPECT_EQ(p->DropType, DropType::DropType_None);
    EXPECT_EQ(p->SpeedY, 0.0f);
    ASSERT_FALSE(recorder_.drops.empty());
    EXPECT_TRUE(contains(recorder_.drops.back().pieces, p)) << "the landing frame still lists it as moved";
}

TEST_F(GravityDropTest, SettlesOnlyOnceTheDropOverDelayHasRunDown) {
    plainBoard(1, 2);
    Pieces* p = piece(0, 1);
    startBoard();
    // Before the first frame the piece is not falling yet, so without the second condition the
    // loop would end before it began.
    while (p->DropState == DropState::DropState_Dropping || frames_ == 0) {
        frame();
        ASSERT_LT(frames_, 100);
        EXPECT_FALSE(drop().handleComplete());
    }
    const std::int32_t landed = frames_;
    // Counted down by each frame while above 0.0001; complete once at most 0.001.
    float left = config().Cof_Time_DropOverDelay;
    std::int32_t expected = 0;
    // Subtracts frame by frame instead of dividing, so that rounding builds up as in a real
    // countdown and the frame count can be compared exactly.
    while (left > 0.001f) {
        if (left > 0.0001f) left -= kFrame;
        ++expected;
    }
    while (!drop().handleComplete()) {
        frame();
        ASSERT_LT(frames_, 200);
    }
    EXPECT_EQ(frames_ - landed, expected);
}

TEST_F(GravityDropTest, FenceUnderACellStopsTheFallOnlyWhenFencesCountThisRound) {
    struct Case {
        const char* name;
        bool fencesThisRound;
        std::int32_t restRow;
    };
    const Case cases[] = {
        {"fences count: lands above the fence", true, 2},
        {"fences off this round: falls to the bottom", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        plainBoard(1, 4);
        Pieces* p = piece(0, 3);
        // The fence lies between rows 2 and 1, so a piece from row 3 can fall one row and must
        // rest at row 2 when fences count.
        element(0, 2, MyElement::Ele_Fence, 2, SideBottom);
        startBoard();
        // Set after startBoard() so that the case's own value is the one in force when the frames
        // run.
        pool_.ExistFenceThisRound = c.fencesThisRound;
        ASSERT_GT(runUntilSettled(300), 0);
        EXPECT_EQ(p->Row, c.restRow);
        EXPECT_EQ(p->CurrentPos, centre(0, c.restRow));
    }
}

TEST_F(GravityDropTest, UnderAGlobalDropLockNothingMovesOrStarts) {
    plainBoard(1, 6);
    Pieces* falling = piece(0, 3);
    startBoard();
    // The first frame starts the fall and the other four move it, by about 0.243 in total. That is
    // less than a tile, so the piece is between two centres when the lock comes.
    for (int n = 0; n < 5; ++n) frame();
    ASSERT_EQ(falling->DropState, DropState::DropState_Dropping);
    Pieces* above = piece(0, 5);  // at rest over a gap it has not seen yet

    pool_.increaseGlobalDropLock();
    const MatchVec2 at = falling->CurrentPos;
    const std::int32_t row = falling->Row;
    const std::size_t posts = recorder_.drops.size();
    for (int n = 0; n < 10; ++n) {
        frame();
        // A lock is not rest: with a piece held in mid-air the control has to stay incomplete, or
        // the round would go on with the board unsettled.
        EXPECT_FALSE(drop().handleComplete());
    }
    EXPECT_EQ(falling->CurrentPos, at);
    EXPECT_EQ(falling->Row, row);
    EXPECT_EQ(above->Row, 5);
    EXPECT_EQ(above->DropState, DropState::DropState_None);
    EXPECT_EQ(recorder_.drops.size(), posts);

    // Undoes the one increase above. In the very next frame the held piece moves on and the
    // resting one notices its gap, without anything having to wake them.
    pool_.decreaseGlobalDropLock();
    frame();
    EXPECT_LT(falling->CurrentPos.Y(), at.Y());
    EXPECT_EQ(above->DropState, DropState::DropState_Dropping);
    ASSERT_GT(runUntilSettled(300), 0);
    EXPECT_EQ(falling->Row, 0);
    EXPECT_EQ(above->Row, 1);
}

TEST_F(GravityDropTest, MatchingPieceStopsFallingAtOnceAndIsNoLongerReportedAsMoving) {
    plainBoard(1, 5);
    Pieces* p = piece(0, 4);
    startBoard();
    for (int n = 0; n < 5; ++n) frame();
    ASSERT_EQ(p->DropState, DropState::DropState_Dropping);
    const MatchVec2 at = p->CurrentPos;
    // Set from outside in mid-fall, as a match would. The control has to notice it in its next
    // update and drop the piece from its list without snapping it to a centre.
    p->MatchState = MatchState::MatchState_Matching;
    frame();
    EXPECT_EQ(p->DropState, DropState::DropState_None);
    EXPECT_EQ(p->CurrentPos, at) << "stops where it is";
    EXPECT_FALSE(listed(p));
    for (const auto& post : recorder_.drops) {
        // The stopping frame may have no post at all, so the posts are filtered by frame number
        // instead of taking the last one.
        if (post.frame == frames_) {
            EXPECT_FALSE(contains(post.pieces, p));
        }
    }
}

TEST_F(GravityDropTest, PiecesThatMayNotFallStayPut) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas capture nothing and receive the test and the
        // piece as arguments.
        void (*hold)(GravityDropTest&, Pieces&);
    };
    const Case cases[] = {
        {"drop locked", [](GravityDropTest&, Pieces& p) { p.increaseDropLock(1); }},
        {"matching", [](GravityDropTest&, Pieces& p) { p.MatchState = MatchState::MatchState_Matching; }},
        {"combining", [](GravityDropTest&, Pieces& p) { p.BeInCombining = true; }},
        {"being swapped", [](GravityDropTest&, Pieces& p) { p.BeInSwapping = true; }},
        {"under honey", [](GravityDropTest& t, Pieces&) { t.element(0, 1, MyElement::Ele_Honey, 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        plainBoard(1, 2);
        Pieces* p = piece(0, 1);
        c.hold(*this, *p);
        startBoard();
        // Asks the rule directly as well as running frames: the first shows that the piece is
        // refused, the second that no other path, such as a slant, moves it.
        EXPECT_FALSE(drop().piecesCouldDropDown(*p));
        for (int n = 0; n < 5; ++n) frame();
        EXPECT_EQ(p->Row, 1);
        EXPECT_EQ(pool_.getPiecesWithPos(0, 0), nullptr);
    }
}

// A board every cell of which holds a piece is not walked again while nothing changes; changes
// the board stamp does not follow (a cell lock, a piece's drop lock) must still be seen.
TEST_F(GravityDropTest, GapIsFilledOnceWhatHeldItBackLetsGo) {
    struct Case {
        const char* name;
        // The two functions of a case must cancel each other exactly, with the same cell and the
        // same amount, or the gap would stay blocked after letGo.
        void (*holdBack)(GravityDropTest&);
        void (*letGo)(GravityDropTest&);
    };
    const Case cases[] = {
        {"a cell lock on the gap",
         [](GravityDropTest& t) {
             t.pool_.increaseStateAtColumnRow(1, 0, ChessBoardStateEnum::ChessBoardState_ForbidFill, 1);
         },
         [](GravityDropTest& t) {
             t.pool_.decreaseStateAtColumnRow(1, 0, ChessBoardStateEnum::ChessBoardState_ForbidFill, 1);
         }},
        {"a curtain over the gap",
         [](GravityDropTest& t) {
             // The pointer is kept in held_ because the letGo lambda captures nothing and has no
             // other way to name the curtain it must delete.
             t.held_ =
                 t.pool_.addNewItemAtColumnRow(std::make_unique<ItemCurtain>(t.pool_.uuidCreator(), 1, 0, 1,
                                                                             1, PiecesType::PiecesType_A, 1),
                                               1, 0);
             t.pool_.recordElement(*t.held_);
         },
         [](GravityDropTest& t) { t.pool_.deleteItem(t.held_); }},
        {"a drop lock on the piece above",
         [](GravityDropTest& t) { t.pool_.getPiecesWithPos(1, 1)->increaseDropLock(1); },
         [](GravityDropTest& t) { t.pool_.getPiecesWithPos(1, 1)->decreaseDropLock(1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        plainBoard(3, 3);
        // With holes at the top of both outer columns and no spawner, nothing new enters: once (1,
        // 0) is emptied, the pieces above it are to fill it.
        element(0, 2, MyElement::Ele_Hole);
        element(2, 2, MyElement::Ele_Hole);
        for (std::int32_t col = 0; col < 3; ++col) {
            for (std::int32_t r = 0; r < 2; ++r) piece(col, r);
        }
        piece(1, 2);
        startBoard();
        for (int n = 0; n < 5; ++n) frame();  // settled and full
        // The deletion and the hold come between two frames, so no update ever sees the gap open.
        // The ten frames after them give the control time to go idle with the gap still there.
        pool_.deletePieces(pool_.getPiecesWithPos(1, 0));
        c.holdBack(*this);
        for (int n = 0; n < 10; ++n) frame();
        ASSERT_EQ(pool_.getPiecesWithPos(1, 0), nullptr);
        // Read before the hold is released, as this piece must be the one that ends up in the gap.
        const Pieces* above = pool_.getPiecesWithPos(1, 1);
        c.letGo(*this);
        ASSERT_GT(runUntilSettled(300), 0);
        EXPECT_EQ(pool_.getPiecesWithPos(1, 0), above);
    }
}

// ---- Follow spacing ----

TEST_F(GravityDropTest, SpawnFromRowTwoUpJoinsTheFallBelowOneTileAboveIt) {
    struct Case {
        std::int32_t spawnerRow;
        bool follows;
    };
    const Case cases[] = {{1, false}, {2, true}, {4, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spawnerRow);
        reset();
        // The spawner is on the top row, so a normal spawn starts at the centre one row above the
        // board.
        plainBoard(1, c.spawnerRow + 1);
        ItemPiecesCreate* s = spawner(0, c.spawnerRow);
        startBoard();
        // The first spawn falls; the second comes out the frame the first leaves the spawner's cell.
        while (s->totalDropCount < 2) {
            // The second spawn is examined in the very frame it appears, before any movement, so
            // its speed and position are still the ones it was given.
            frame();
            ASSERT_LT(frames_, 200);
        }
        Pieces* second = pool_.getPiecesWithPos(0, c.spawnerRow);
        Pieces* first = pool_.getPiecesWithPos(0, c.spawnerRow - 1);
        ASSERT_NE(second, nullptr);
        ASSERT_NE(first, nullptr);
        ASSERT_EQ(first->DropState, DropState::DropState_Dropping);
        if (c.follows) {
            EXPECT_EQ(second->SpeedY, first->SpeedY);
            // Placed relative to the falling piece, not to the grid. The first piece has already
            // sunk a little, so the second starts lower than the usual centre and the two fall
            // exactly one tile apart.
            EXPECT_EQ(second->CurrentPos, first->CurrentPos + MatchVec2(0.0f, tile()));
            EXPECT_LT(second->CurrentPos.Y(), centre(0, c.spawnerRow + 1).Y());
        } else {
            EXPECT_EQ(second->SpeedY, -config().Cof_VerticalDropSpeedStart);
            EXPECT_EQ(second->CurrentPos, centre(0, c.spawnerRow + 1));
        }
        ASSERT_GT(runUntilSettled(600), 0);
        EXPECT_EQ(emptyFillableCells(), 0);
    }
}

TEST_F(GravityDropTest, FallingPieceDeepInsideTheOneBelowIsPutBackATileAboveIt) {
    struct Case {
        float above;  // the upper piece's height over the lower one's
        bool moved;
    };
    // Corrected only when more than 1.0 inside the tile above the lower piece.
    const Case cases[] = {{0.71f - 1.2f, true}, {0.71f - 0.9f, false}, {0.71f, false}};
    // The depths inside the tile are 1.2, 0.9 and 0. In the middle case the upper piece is even
    // 0.19 below the lower one and is still left alone, as 0.9 does not exceed the limit of 1.0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.above);
        reset();
        plainBoard(1, 6);
        Pieces* lower = piece(0, 2);
        Pieces* upper = piece(0, 3);
        startBoard();
        drop().piecesIntoDropping(*lower, DropType::DropType_Vertical, false, false);
        drop().piecesIntoDropping(*upper, DropType::DropType_Vertical, false, false);
        // Differs from the start speed, so it shows whether the upper piece took over the lower
        // one's speed or kept its own.
        lower->SpeedY = -0.15f;
        const MatchVec2 start = lower->CurrentPos + MatchVec2(0.0f, c.above);
        upper->CurrentPos = start;
        // Called directly, without a frame, so that neither piece moves and the whole change comes
        // from the correction.
        drop().fixedVecticalDropPosAndSpeed(*upper);
        if (c.moved) {
            EXPECT_FLOAT_EQ(upper->CurrentPos.Y(), lower->CurrentPos.Y() + tile());
            EXPECT_EQ(upper->SpeedY, -0.15f);
        } else {
            EXPECT_EQ(upper->CurrentPos, start);
            EXPECT_EQ(upper->SpeedY, -config().Cof_VerticalDropSpeedStart);
        }
    }
}

// ---- Slant falls ----

// Four columns, three rows; holes at (1, 1) and (2, 2). The gap (1, 0) under the first hole is
// fed diagonally; its upper-right neighbour (2, 1), under the second hole, is fed diagonally in
// turn once the piece that left it is far enough away.
class GravitySlantTest : public GravityDropTest {
public:
    void board(bool rightSource, bool leftSource) {
        plainBoard(4, 3);
        element(1, 1, MyElement::Ele_Hole);
        element(2, 2, MyElement::Ele_Hole);
        // These cells are filled in each case so that they need nothing themselves. The piece at
        // (1, 2) rests on the hole and cannot reach (1, 0) straight down.
        for (const CoordinateInt c : {CoordinateInt{0, 0}, CoordinateInt{2, 0}, CoordinateInt{3, 0},
                                      CoordinateInt{3, 1}, CoordinateInt{3, 2}, CoordinateInt{1, 2}}) {
            piece(c.column, c.row);
        }
        if (rightSource) piece(2, 1);
        if (leftSource) piece(0, 1);
        // Stands on the piece at (0, 1), so column 0 is full when the left source is present and
        // empty above row 0 when it is not.
        if (leftSource) piece(0, 2);
        startBoard();
    }
};

TEST_F(GravitySlantTest, GapUnderABlockerIsFilledFromTheUpperRightFirstThenTheUpperLeft) {
    struct Case {
        const char* name;
        bool rightSource;
        bool leftSource;
        CoordinateInt from;
        DropType type;
    };
    const Case cases[] = {
        {"both: upper right", true, true, {2, 1}, DropType::DropType_SlantLeft},
        {"only upper left", false, true, {0, 1}, DropType::DropType_SlantRight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        board(c.rightSource, c.leftSource);
        Pieces* source = pool_.getPiecesWithPos(c.from.column, c.from.row);
        frame();
        // One frame is enough to give the gap its piece in the grid. The drawn position is still
        // the centre of the old cell; the slide begins in the next frame.
        ASSERT_EQ(pool_.getPiecesWithPos(1, 0), source);
        EXPECT_EQ(pool_.getPiecesWithPos(c.from.column, c.from.row), nullptr);
        EXPECT_EQ(source->DropType, c.type);
        EXPECT_EQ(source->DropState, DropState::DropState_Dropping);
        EXPECT_EQ(source->CurrentPos, centre(c.from.column, c.from.row));
        EXPECT_TRUE(listed(source));

        // One frame of the slide: dx per frame from the slant speed, dy in the tile's proportion.
        frame();
        // 3.32 / 60 is about 0.0553 sideways, and the check below expects the same amount
        // downwards. The sign depends on the type: SlantRight raises X, SlantLeft lowers it.
        const float dx = config().Cof_SlantDropSpeed * kFrame;
        const float sign = c.type == DropType::DropType_SlantRight ? 1.0f : -1.0f;
        EXPECT_FLOAT_EQ(source->CurrentPos.X(), centre(c.from.column, c.from.row).X() + sign * dx);
        EXPECT_FLOAT_EQ(source->CurrentPos.Y(), centre(c.from.column, c.from.row).Y() - dx);
        ASSERT_GT(runUntilSettled(600), 0);
        EXPECT_EQ(source->CurrentPos, centre(1, 0));
        EXPECT_EQ(source->DropType, DropType::DropType_None);
    }
}

TEST_F(GravitySlantTest, EmptiedSourceWaitsForTheNextCheckAndForItsLeaverToGetClear) {
    board(true, true);
    Pieces* leaver = pool_.getPiecesWithPos(2, 1);
    Pieces* next = pool_.getPiecesWithPos(3, 2);  // upper right of (2, 1)
    frame();
    ASSERT_EQ(pool_.getPiecesWithPos(1, 0), leaver);
    EXPECT_EQ(pool_.getPiecesWithPos(2, 1), nullptr);
    EXPECT_EQ(next->Row, 2);
    for (std::int32_t col = 0; col < 4; ++col) {
        for (std::int32_t r = 0; r < 3; ++r) {
            // The flags are used up during a check and must be back at 1 for the next one; a cell
            // left at 0 would no longer be offered a slant.
            EXPECT_EQ(*drop()._needSlantDrop.at(col, r), 1) << "every flag is set again after the check";
        }
    }

    // (2, 1) waits while the leaver, sliding towards (1, 0), is within the gap of its centre.
    const float centreY = centre(2, 1).Y();
    // The leaver slides 0.0553 a frame: after three moves it is 0.166 away, still inside the gap
    // of 0.1704, and after four it is 0.221 away. Checking in each frame pins the fill to the
    // first frame in which the distance suffices, so movement has to come before the check.
    while (pool_.getPiecesWithPos(2, 1) == nullptr) {
        frame();
        ASSERT_LT(frames_, 100);
        if (pool_.getPiecesWithPos(2, 1) == nullptr) {
            EXPECT_LT(std::fabs(leaver->CurrentPos.Y() - centreY), config().Cof_SlantDropGapWithNeighbor);
        }
    }
    EXPECT_GE(std::fabs(leaver->CurrentPos.Y() - centreY), config().Cof_SlantDropGapWithNeighbor);
    EXPECT_EQ(pool_.getPiecesWithPos(2, 1), next);
    EXPECT_EQ(next->DropType, DropType::DropType_SlantLeft);
    ASSERT_GT(runUntilSettled(600), 0);
}

TEST_F(GravitySlantTest, WithoutAGapTheEmptiedSourceStillWaitsForTheNextCheck) {
    // A distance of 0 already satisfies a gap of 0, so the one thing left to delay (2, 1) is the
    // rule that a cell which gave a piece takes none in the same check.
    config().Cof_SlantDropGapWithNeighbor = 0.0f;
    board(true, true);
    Pieces* next = pool_.getPiecesWithPos(3, 2);
    frame();
    EXPECT_EQ(pool_.getPiecesWithPos(2, 1), nullptr) << "no slant into a cell that gave one in this check";
    frame();
    EXPECT_EQ(pool_.getPiecesWithPos(2, 1), next);
}

TEST_F(GravityDropTest, SlantArrivingAboveAGapGoesStraightDownAtItsSlantSpeedWithoutAFenceTest) {
    // (1, 1) and (1, 0) under the hole (1, 2); the only free source is (2, 2). The fence under
    // (1, 1) counts from the second frame on: a vertical fall would stop on it, the piece that
    // slid in goes on.
    plainBoard(3, 3);
    for (std::int32_t r = 0; r < 3; ++r) element(0, r, MyElement::Ele_Hole);
    element(1, 2, MyElement::Ele_Hole);
    // The locks keep these two from sliding into (1, 0) or (1, 1), and they also hold (2, 2) up,
    // so its only way out is the slant.
    piece(2, 0)->increaseDropLock(1);
    piece(2, 1)->increaseDropLock(1);
    Pieces* p = piece(2, 2);
    element(1, 1, MyElement::Ele_Fence, 2, SideBottom);
    startBoard();
    pool_.ExistFenceThisRound = false;
    frame();
    ASSERT_EQ(p->Row, 1) << "the first suitable cell under the blocker";
    ASSERT_EQ(p->Column, 1);
    ASSERT_EQ(p->DropType, DropType::DropType_SlantLeft);
    pool_.ExistFenceThisRound = true;
    while (p->Row == 1) {
        frame();
        ASSERT_LT(frames_, 100);
        // The piece must not rest for even one frame at (1, 1), although the fence below that cell
        // now counts.
        ASSERT_EQ(p->DropState, DropState::DropState_Dropping);
    }
    EXPECT_EQ(p->Row, 0);
    EXPECT_EQ(p->DropType, DropType::DropType_Vertical);
    EXPECT_EQ(p->CurrentPos.X(), centre(1, 0).X()) << "snapped to the column";
    // About 0.0553 per frame, faster than the 0.049 of a new vertical fall, so the check tells a
    // carried-over speed from a restarted one.
    const float dx = config().Cof_SlantDropSpeed * kFrame;
    EXPECT_FLOAT_EQ(p->SpeedY, -dx) << "keeps the slant's speed";
    const float y = p->CurrentPos.Y();
    frame();
    // From here the normal acceleration applies: 0.0553 + 0.0047 gives about 0.0601 for this
    // frame.
    EXPECT_FLOAT_EQ(p->SpeedY, -dx - config().Cof_VerticalDropSpeedUp * kFrame);
    EXPECT_FLOAT_EQ(p->CurrentPos.Y(), y + p->SpeedY);
    ASSERT_GT(runUntilSettled(300), 0);
    EXPECT_EQ(p->Row, 0);
}

TEST_F(GravityDropTest, FencedCornerStopsASlantOnlyWhenBothWaysRoundAreFenced) {
    struct Case {
        const char* name;
        // From (2, 1) to (1, 0) there are two ways round the corner: through (1, 1), crossing the
        // source's left and the target's top, or through (2, 0), crossing the source's bottom and
        // the target's right. One fence on each way stops the slant; a fence on one way leaves the
        // other open.
        std::vector<std::pair<CoordinateInt, FenceSide>> fences;
        bool fills;
    };
    // Target (1, 0) under the hole (1, 1); the only source (2, 1).
    const Case cases[] = {
        {"no fence", {}, true},
        {"target's top and source's bottom", {{{1, 0}, SideTop}, {{2, 1}, SideBottom}}, false},
        {"target's top and target's right", {{{1, 0}, SideTop}, {{1, 0}, SideRight}}, false},
        {"source's left and source's bottom", {{{2, 1}, SideLeft}, {{2, 1}, SideBottom}}, false},
        {"target's top only", {{{1, 0}, SideTop}}, true},
        {"source's bottom only", {{{2, 1}, SideBottom}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        plainBoard(3, 2);
        element(1, 1, MyElement::Ele_Hole);
        // Closes the upper-left side, so that the gap can only be filled by the source under test.
        element(0, 1, MyElement::Ele_Hole);
        piece(0, 0);
        piece(2, 0);
        Pieces* source = piece(2, 1);
        for (const auto& [cell, side] : c.fences)
            element(cell.column, cell.row, MyElement::Ele_Fence, 2, side);
        startBoard();
        pool_.ExistFenceThisRound = true;
        // An open corner is taken at the first check; the extra frames give a fenced one the
        // chance to let the piece through by mistake.
        for (int n = 0; n < 3; ++n) frame();
        EXPECT_EQ(pool_.getPiecesWithPos(1, 0) == source, c.fills);
    }
}

TEST_F(GravityDropTest, GapOnASpawnerOrAFedExitIsNotFilledDiagonally) {
    struct Case {
        const char* name;
        void (*mark)(GravityDropTest&);  // what stands at (1, 0)
        bool slants;
    };
    const Case cases[] = {
        {"nothing", [](GravityDropTest&) {}, true},
        {"a spawner (waiting for the open cell above)", [](GravityDropTest& t) { t.spawner(1, 0); }, false},
        {"an exit whose entrance holds a piece",
         [](GravityDropTest& t) {
             // The entrance is (0, 0) and the exit (1, 0), so the gap has a feeder of its own.
             // While that feeder holds a piece the diagonal must wait, even if the piece cannot
             // move at the moment.
             t.transmit(0, 0, 1, 0);
             t.pool_.getPiecesWithPos(0, 0)->increaseDropLock(1);  // stays, though it could pass
         },
         false},
        {"an exit whose entrance is empty",
         [](GravityDropTest& t) {
             t.transmit(0, 0, 1, 0);
             // With nothing at the entrance the exit has no supply, and the gap is treated like an
             // ordinary one again.
             t.pool_.deletePieces(t.pool_.getPiecesWithPos(0, 0));
         },
         true},
    };
    // The fence under the empty (1, 1) makes it the blocker above the gap (1, 0); the only
    // diagonal source is (2, 1).
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        plainBoard(3, 2);
        element(0, 1, MyElement::Ele_Hole);
        element(1, 1, MyElement::Ele_Fence, 2, SideBottom);
        piece(0, 0);
        piece(2, 0);
        Pieces* source = piece(2, 1);
        // Runs after the pieces are placed, because the exit cases lock or delete the one at (0,
        // 0).
        c.mark(*this);
        startBoard();
        pool_.ExistFenceThisRound = true;
        // One check without an update: nothing moves, and the grid shows at once whether the slant
        // was granted.
        drop().checkPiecesDrop();
        EXPECT_EQ(pool_.getPiecesWithPos(1, 0) == source, c.slants);
    }
}

// ---- Transmitters ----

// One column: the entrance (0, 3) over a hole at (0, 2) sends pieces to the exit (0, 1).
class GravityTransmitTest : public GravityDropTest {
public:
    void column(std::int32_t pieces, bool withFly) {
        // Rows 0 and 1 start empty, row 2 is the hole and the pieces stand from row 3 up, the
        // lowest of them on the entrance.
        plainBoard(1, 6);
        element(0, 2, MyElement::Ele_Hole);
        transmit(0, 3, 0, 1);
        for (std::int32_t r = 3; r < 3 + pieces; ++r) piece(0, r);
        if (withFly) fly_ = element(0, 3, MyElement::Ele_Fly, 2);
        startBoard();
        // Looked up once the board has started. The function returns void because gtest's fatal
        // assertions need that.
        in_ = transmitter(MyElement::Ele_Transmit_In, 0, 3);
        out_ = transmitter(MyElement::Ele_Transmit_Out, 0, 1);
        ASSERT_NE(in_, nullptr);
        ASSERT_NE(out_, nullptr);
    }
    ItemBase* fly_ = nullptr;
    ItemTransmit* in_ = nullptr;
    ItemTransmit* out_ = nullptr;
};

TEST_F(GravityTransmitTest, ListingATransmitterCopyWakesTheSleepingItemControl) {
    column(1, false);
    // A single frame is the action to test, since the copy is listed in the same frame in which
    // the piece enters the transmitter.
    expectListedCopyWakesSleepingItemControl([&] { frame(); });
}

TEST_F(GravityTransmitTest, PieceFallsOutOfTheExitWhileItsCopySinksIntoTheEntrance) {
    column(1, true);
    Pieces* p = pool_.getPiecesWithPos(0, 3);
    frame();
    ASSERT_EQ(p->Row, 1) << "on the exit cell";
    EXPECT_EQ(pool_.getPiecesWithPos(0, 3), nullptr);
    EXPECT_EQ(p->CurrentPos, centre(0, 1) + MatchVec2(0.0f, tile())) << "one tile above the exit";
    // The transfer has its own, slower start: 0.0284 per frame against 0.049 for a normal fall.
    EXPECT_EQ(p->SpeedY, -config().Cof_TransDropSpeedStart);
    EXPECT_EQ(p->DropType, DropType::DropType_Vertical);
    EXPECT_FALSE(listed(p)) << "the transmitter moves it";
    EXPECT_EQ(out_->TransmitingPieces.get(), p);
    EXPECT_TRUE(out_->IsTransmiting);
    EXPECT_TRUE(in_->IsTransmiting);

    Pieces* copy = in_->TransmitingPieces.get();
    ASSERT_NE(copy, nullptr);
    // The copy belongs to no cell. It must not enter the grid, or the entrance would count as
    // occupied and the next piece could not move in.
    EXPECT_EQ(copy->Column, -1);
    EXPECT_EQ(copy->Row, -1);
    EXPECT_EQ(copy->CurrentPos, centre(0, 3));
    EXPECT_EQ(copy->PiecesType, p->PiecesType);
    EXPECT_EQ(copy->DropState, DropState::DropState_Dropping);
    EXPECT_EQ(copy->SpeedY, p->SpeedY);
    // The piece's copy comes first, then the copies of what it carries. The end-of-transfer
    // messages below keep this order.
    ASSERT_EQ(pool_.transmitCopyList.size(), 2u);
    EXPECT_EQ(pool_.transmitCopyList[0].get(), copy);
    auto* flyCopy = static_cast<ItemBase*>(pool_.transmitCopyList[1].get());
    ASSERT_EQ(flyCopy->ElementType(), MyElement::Ele_Fly);
    EXPECT_EQ(flyCopy->ItemLevel(), 2);
    EXPECT_EQ(flyCopy->attachedPieces().get(), copy);
    ASSERT_EQ(out_->transmitingItemList.size(), 1u);
    EXPECT_EQ(out_->transmitingItemList[0].get(), fly_) << "the real fly travels with the real piece";
    ASSERT_EQ(in_->transmitingItemList.size(), 1u);
    EXPECT_EQ(in_->transmitingItemList[0].get(), flyCopy);
    ASSERT_EQ(recorder_.drops.size(), 1u);
    // In the starting frame the real piece is listed before its copy; in the moving frames the
    // order is the other way round.
    EXPECT_EQ(recorder_.drops[0].pieces, (std::vector<Pieces*>{p, copy}));
    // The ids are noted now because the copies are gone when the transfer ends and their pointers
    // must not be read after that.
    const std::uint64_t copyId = copy->ObjUUID();
    const std::uint64_t flyCopyId = flyCopy->ObjUUID();

    // While the piece falls the last tile into the exit, the copy sinks as far below the entrance.
    while (p->Row == 1 && p->DropState == DropState::DropState_Dropping) {
        frame();
        ASSERT_LT(frames_, 200);
        // The transfer can end inside this frame. The copy must not be touched then, so the loop
        // leaves before comparing positions.
        if (!in_->IsTransmiting) break;
        // With the piece h above the exit's centre, the copy is a tile minus h below the
        // entrance's. For a tile of 0.71 and h of 0.21 the copy has sunk 0.50.
        EXPECT_FLOAT_EQ(copy->CurrentPos.Y(),
                        centre(0, 3).Y() - (tile() - (p->CurrentPos.Y() - centre(0, 1).Y())));
        EXPECT_EQ(copy->SpeedY, p->SpeedY);
        const auto& moved = recorder_.drops.back().pieces;
        ASSERT_GE(moved.size(), 2u);
        EXPECT_EQ(moved[0], copy) << "the copy, then the piece";
        EXPECT_EQ(moved[1], p);
        EXPECT_TRUE(recorder_.transmitOvers.empty());
    }
    // It passed below the exit: the copies end in this frame, the piece falls on as usual.
    EXPECT_EQ(p->Row, 0);
    EXPECT_EQ(recorder_.transmitOvers, (std::vector<std::uint64_t>{copyId, flyCopyId}));
    // Both copies end in the same frame, so the fly does not remain on screen without its piece.
    EXPECT_EQ(recorder_.transmitOverFrames, (std::vector<std::int32_t>{frames_, frames_}));
    EXPECT_TRUE(pool_.transmitCopyList.empty());
    EXPECT_FALSE(in_->IsTransmiting);
    EXPECT_FALSE(out_->IsTransmiting);
    EXPECT_FALSE(in_->TransmitingPieces);
    EXPECT_FALSE(out_->TransmitingPieces);
    EXPECT_TRUE(in_->transmitingItemList.empty());
    EXPECT_TRUE(out_->transmitingItemList.empty());
    // The transmitter has handed the piece back: it is now moved through normalDropList like other
    // falling pieces, unless it has already come to rest.
    EXPECT_TRUE(listed(p) || p->DropState == DropState::DropState_None);
    ASSERT_GT(runUntilSettled(300), 0);
    EXPECT_EQ(p->Row, 0);
    EXPECT_EQ(p->CurrentPos, centre(0, 0));
}

TEST_F(GravityTransmitTest, TransferEndsWhenThePieceLandsOnTheExit) {
    column(1, false);
    piece(0, 0);  // the exit's cell is the last one the piece can reach
    Pieces* p = pool_.getPiecesWithPos(0, 3);
    frame();
    ASSERT_EQ(p->Row, 1);
    const std::uint64_t copyId = in_->TransmitingPieces.get()->ObjUUID();
    // Here the piece cannot pass below the exit, so landing has to end the transfer. If only
    // passing below did, the copy would stay listed.
    ASSERT_GT(runUntilSettled(300), 0);
    EXPECT_EQ(p->Row, 1);
    EXPECT_EQ(p->CurrentPos, centre(0, 1));
    EXPECT_EQ(recorder_.transmitOvers, (std::vector<std::uint64_t>{copyId}));
    EXPECT_TRUE(pool_.transmitCopyList.empty());
}

TEST_F(GravityTransmitTest, StackAboveTheEntrancePassesOneByOneInOrder) {
    column(3, false);
    std::vector<Pieces*> order;
    for (std::int32_t r = 3; r < 6; ++r) order.push_back(pool_.getPiecesWithPos(0, r));
    ASSERT_GT(runUntilSettled(1200), 0);
    // From rows 3, 4 and 5 the pieces end in rows 0, 1 and 3, so the order is kept. Two of them
    // passed, which gives the two end messages, one for each copy as there is no fly.
    EXPECT_EQ(pool_.getPiecesWithPos(0, 0), order[0]);
    EXPECT_EQ(pool_.getPiecesWithPos(0, 1), order[1]);
    EXPECT_EQ(pool_.getPiecesWithPos(0, 3), order[2]) << "the exit is full: the third stays on the entrance";
    EXPECT_EQ(pool_.getPiecesWithPos(0, 4), nullptr);
    EXPECT_EQ(recorder_.transmitOvers.size(), 2u);
    EXPECT_TRUE(pool_.transmitCopyList.empty());
}

// ---- Levels ----

// Every gravity level refills from an empty board to a stable full board, then stays quiet.
class GravityLevelTest : public GravityDropTest, public testing::WithParamInterface<const char*> {};

TEST_P(GravityLevelTest, EmptyBoardRefillsToAStableFullBoard) {
    loadLevel(GetParam());
    // The limit is 3600 frames, one minute of play at 60 frames per second. The grid is checked
    // after each of them, so a piece in the wrong cell is caught while the level is still filling.
    const std::int32_t frames = runUntilSettled(60 * 60);
    ASSERT_GT(frames, 0) << "did not settle";
    EXPECT_EQ(emptyFillableCells(), 0);
    EXPECT_TRUE(drop().normalDropList.empty());
    EXPECT_TRUE(pool_.transmitCopyList.empty());
    // Taken after the board has settled. Ten further frames must add no post, which shows that
    // rest is lasting and not a pause between two falls.
    const std::size_t posts = recorder_.drops.size();
    for (int n = 0; n < 10; ++n) {
        frame();
        EXPECT_TRUE(drop().handleComplete());
    }
    EXPECT_EQ(recorder_.drops.size(), posts) << "at rest nothing moves and nothing is posted";
}

// Each file becomes a test of its own, so one level that fails to settle does not hide the others.
// A new gravity level is covered by adding its name here.
INSTANTIATE_TEST_SUITE_P(Levels, GravityLevelTest,
                         testing::Values("plain_4colors.json", "holes_and_roads.json", "transmitters.json",
                                         "fences.json", "spawn_rules_and_drops.json", "mission_flies.json",
                                         "gravity_slants.json", "gravity_transmitters.json"));

}  // namespace drop_control_test
}  // namespace m3
