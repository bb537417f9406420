/*
 * Steps the timed effects of line bombs, bombs, bomb props and fish frame by frame on small text
 * boards, then checks which cells were struck and when their refill locks came back. Each test
 * writes its settings first, builds the board, and starts an effect through control_.
 * runAndWatchReleases or effectFramesToEnd then advances that effect until the control's delay
 * list is empty. The checks read what the fixture gathered on the way: posted messages, started
 * pieces, item levels and lock counters. Cells are (column, row) with row 0 at the bottom, so the
 * first string of a board is its highest row.
 */
#include "engine/match/BombMatchDelay.h"
#include "engine/match/BombPropMatchDelay.h"
#include "engine/match/FishRoundMatchDelay.h"
#include "engine/match/HorizontalMatchDelay.h"
#include "engine/match/VerticalMatchDelay.h"
#include "engine/tests/EffectBlastTestFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace m3 {
namespace line_bomb_blast_test {

using LineBombBlastTest = EffectBlastFixture;
using PT = PiecesType;
using MW = MatchWayEnum;
using Kind = MsgDispatchType;
using Cell = CoordinateInt;
using Strikes = std::vector<std::pair<Cell, std::int32_t>>;  // cell, frame its piece started matching

// Runs the timed effects to their end, noting for each watched cell the frame in which its
// refill lock was last lowered to 0, and that no lock counter ever goes below 0.
std::map<Cell, std::int32_t> runAndWatchReleases(EffectBlastFixture& f, const std::vector<Cell>& watched) {
    // A cell that was never seen going from locked to unlocked has no entry, so callers can tell a
    // missing release from a frame number. The frames are absolute values of frame(); callers
    // subtract their own start where they need an offset.
    std::map<Cell, std::int32_t> released;
    std::map<Cell, bool> locked;
    // Sampled before the first step because an effect may already hold its origin's lock. Without
    // this, a lock dropped during the very first step would go unnoticed.
    for (const Cell& cell : watched) {
        locked[cell] = f.fillLocks(cell.column, cell.row) > 0;
    }
    // The limit of 100 steps keeps an effect that never finishes from hanging the run; the check
    // after the loop then fails instead.
    for (std::int32_t i = 0; i < 100 && !f.control_._effectMatchDelayList.empty(); ++i) {
        f.effectFrame();
        for (const Cell& cell : watched) {
            const std::int32_t locks = f.fillLocks(cell.column, cell.row);
            EXPECT_GE(locks, 0) << "cell " << cell.column << ", " << cell.row;
            // Only a change from locked to 0 since the previous sample counts. If a cell is locked
            // again and freed later, the later frame overwrites the earlier one. Listing a cell
            // twice in watched does no harm: the first visit has already updated the flag, so the
            // second sees no change.
            if (locks == 0 && locked[cell]) {
                released[cell] = f.frame();
            }
            locked[cell] = locks > 0;
        }
    }
    EXPECT_TRUE(f.control_._effectMatchDelayList.empty());
    return released;
}

// Each case starts one line from its origin and compares three things with the table: the strikes
// in order, the release frame of each cell, and the frame in which the effect leaves the delay
// list. All frames are offsets from the start of the case.
TEST_F(LineBombBlastTest, LineSpreadsOneCellPerSideEachGapThenReleasesNearestFirst) {
    struct Case {
        const char* name;
        std::vector<std::string> board;
        bool vertical;
        // With 0 a vertical line frees its origin and then one cell per side each gap; with 1 it
        // frees all its cells in the same frame as the origin.
        std::int32_t unlockType;
        Cell origin;
        // Order matters within a frame as well: the left half strikes before the right, and the
        // bottom half before the top.
        Strikes strikes;                        // in order
        std::map<Cell, std::int32_t> released;  // the origin and every struck cell
        // This can lie after the last release. In the one-column case both halves stop at frame 1,
        // the origin is freed at 1 + 4 = 5, and the effect ends one gap later, at 7.
        std::int32_t endFrame;
    };
    // Waits: first step at frame 1, a step every 2 frames, the release phase 4 frames after both
    // halves stopped.
    const Case cases[] = {
        {"horizontal: left 3 cells, right 1",
         {"ABABA"},
         false,
         0,
         {3, 0},
         {{{2, 0}, 1}, {{4, 0}, 1}, {{1, 0}, 3}, {{0, 0}, 5}},
         {{{3, 0}, 11}, {{2, 0}, 13}, {{4, 0}, 13}, {{1, 0}, 15}, {{0, 0}, 17}},
         17},
        {"horizontal from the first column hits only to the right",
         {"ABAB"},
         false,
         0,
         {0, 0},
         {{{1, 0}, 1}, {{2, 0}, 3}, {{3, 0}, 5}},
         {{{0, 0}, 11}, {{1, 0}, 13}, {{2, 0}, 15}, {{3, 0}, 17}},
         17},
        {"horizontal in a one-column zone locks nothing but its origin",
         {"A"},
         false,
         0,
         {0, 0},
         {},
         {{{0, 0}, 5}},
         7},
        {"vertical, bottom half first, released one per gap",
         {"A", "B", "A", "B", "A"},
         true,
         0,
         {0, 1},
         {{{0, 0}, 1}, {{0, 2}, 1}, {{0, 3}, 3}, {{0, 4}, 5}},
         {{{0, 1}, 11}, {{0, 0}, 13}, {{0, 2}, 13}, {{0, 3}, 15}, {{0, 4}, 17}},
         17},
        {"vertical released all at once",
         {"A", "B", "A", "B", "A"},
         true,
         1,
         {0, 1},
         {{{0, 0}, 1}, {{0, 2}, 1}, {{0, 3}, 3}, {{0, 4}, 5}},
         {{{0, 1}, 11}, {{0, 0}, 11}, {{0, 2}, 11}, {{0, 3}, 11}, {{0, 4}, 11}},
         11},
    };
    // The first case, traced: from column 3 the left half strikes at frames 1, 3 and 5 and finds
    // no cell at 7, long after the right half stopped. The release phase starts at 7 + 4 = 11 with
    // the origin, then frees columns 2 and 4 at 13, column 1 at 15 and column 0 at 17.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        config().Cof_VerticalMatchUnlockType = c.unlockType;
        setBoard(c.board);
        posted.clear();
        const std::int32_t start = frame();
        if (c.vertical) {
            control_.effectVerticalPiecesMatch(c.origin.column, c.origin.row, EffectSwapEnum::EffectSwap_None,
                                               MW::MatchWay_None);
        } else {
            control_.effectHorizontalPiecesMatch(c.origin.column, c.origin.row,
                                                 EffectSwapEnum::EffectSwap_None, MW::MatchWay_None);
        }
        // The origin is locked by the call itself, before any frame has run.
        EXPECT_EQ(fillLocks(c.origin.column, c.origin.row), 1);
        std::vector<Cell> watched;
        for (const auto& [cell, releasedAt] : c.released) {
            watched.push_back(cell);
        }
        const std::map<Cell, std::int32_t> released = runAndWatchReleases(*this, watched);

        Strikes strikes;
        for (const auto& [cell, at] : piecesStarted()) {
            strikes.emplace_back(cell, at - start);
        }
        EXPECT_EQ(strikes, c.strikes);
        // Whole maps are compared, so a watched cell that was never released fails the check by
        // being absent.
        std::map<Cell, std::int32_t> releasedFromStart;
        for (const auto& [cell, at] : released) {
            releasedFromStart[cell] = at - start;
        }
        EXPECT_EQ(releasedFromStart, c.released);
        EXPECT_EQ(frame() - start, c.endFrame);
    }
}

// The line starts at column 1 of six, so the left half has one cell and the right half meets the
// liquorice piece at column 3 on its second strike. Stopping there leaves columns 4 and 5
// untouched, while passing reaches both.
TEST_F(LineBombBlastTest, LiquoricePieceStopsTheHalfThatHitsItUnlessAPropLineMayPassIt) {
    struct Case {
        const char* name;
        MW way;
        // When set, it takes away the props' right to pass: both the line prop and the cross prop
        // then stop like a special piece's line.
        bool crossMatchBreakEnable;
        bool skipLiquoriceCell;
        bool stops;
    };
    const Case cases[] = {
        {"a special piece's line", MW::MatchWay_None, false, false, true},
        {"line prop passes", MW::MatchWay_LineProp, false, false, false},
        {"cross prop passes", MW::MatchWay_CrossProp, false, false, false},
        {"line prop with break enabled", MW::MatchWay_LineProp, true, false, true},
        {"cross prop with break enabled", MW::MatchWay_CrossProp, true, false, true},
        {"a skipped cell never stops the line", MW::MatchWay_None, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        config().Cof_CrossMatchBreakEnable = c.crossMatchBreakEnable;
        setBoard({"ABA.BA"});
        Pieces* liquorice = piece(3, 0, PT::PiecesType_Liquorice, PiecesEffectType::PiecesEffect_None, 1);
        ASSERT_NE(liquorice, nullptr);
        posted.clear();
        const std::int32_t start = frame();
        HorizontalMatchDelay* line =
            control_.effectHorizontalPiecesMatch(1, 0, EffectSwapEnum::EffectSwap_None, c.way);
        ASSERT_NE(line, nullptr);
        // The skip list has to be filled before the right half reaches column 3 at frame 3; here
        // no frame has run yet.
        if (c.skipLiquoriceCell) {
            line->addNeedSkipPos({3, 0});
            line->addNeedSkipPos({3, 0});  // listed twice, still one cell
        }
        // The id is copied while the effect is still in the delay list. Once the effect has run to
        // its end, line must not be used any more.
        const std::uint64_t rightId = line->rightUUID();
        effectFrame();  // (0, 0) and (2, 0)
        effectFrame();
        effectFrame();                  // (3, 0): the liquorice piece
        EXPECT_EQ(fillLocks(3, 0), 1);  // locked, hit or not
        effectFramesToEnd();

        std::vector<Cell> struck;
        for (const auto& [cell, at] : piecesStarted()) {
            struck.push_back(cell);
        }
        // The liquorice piece is struck even when it stops the line; only a skipped cell is left
        // out. The stop affects the cells after it.
        std::vector<Cell> expected{{0, 0}, {2, 0}};
        if (!c.skipLiquoriceCell) {
            expected.push_back({3, 0});
        }
        if (!c.stops) {
            expected.push_back({4, 0});
            expected.push_back({5, 0});
        }
        EXPECT_EQ(struck, expected);
        EXPECT_EQ(liquorice->MatchState != MatchState::MatchState_None, !c.skipLiquoriceCell);

        const auto broken = postedOf(Kind::Msg_LineMatchBroken);
        // A stop is announced exactly once, under the id of the right half, because the left half
        // simply ran out of cells. The frame is 3: first strike at 1, second one gap of 2 later.
        ASSERT_EQ(broken.size(), c.stops ? 1u : 0u);
        if (c.stops) {
            EXPECT_EQ(broken[0].id, rightId);
            EXPECT_EQ(broken[0].cell, Cell(3, 0));
            EXPECT_EQ(broken[0].frame - start, 3);
        }
        // Highlighting follows striking: a skipped cell is locked like the others but neither lit
        // nor matched.
        bool skippedCellLit = false;
        for (const auto& p : postedOf(Kind::Msg_MatchPosHighLight)) {
            skippedCellLit = skippedCellLit || p.cell == Cell(3, 0);
        }
        EXPECT_EQ(skippedCellLit, !c.skipLiquoriceCell);
        // No lock may stay behind, including those on a skipped cell or on a line that was cut
        // short.
        for (std::int32_t col = 0; col < 6; ++col) {
            EXPECT_EQ(fillLocks(col, 0), 0) << "column " << col;
        }
    }
}

// A fence belongs to one side of one cell, yet a line must find it from either direction. The
// tables therefore hold crossed fences owned by the cell nearer the origin and by the cell farther
// out, next to fences the line never passes through.
TEST_F(LineBombBlastTest, LineLowersOnlyTheFencesItCrossesAndLeavesThemWhenFencesCannotBeMatched) {
    struct Fence {
        Cell cell;
        std::int32_t side;  // 1 right, 2 bottom, 3 left, 4 top
        bool crossed;       // on the line's way out from the origin
    };
    struct Case {
        const char* name;
        std::vector<std::string> board;
        bool vertical;
        Cell origin;
        std::vector<Fence> fences;
    };
    const Case cases[] = {
        {"horizontal",
         {"ABABA"},
         false,
         {2, 0},
         {{{1, 0}, 1, true},     // between (1, 0) and the origin
          {{1, 0}, 4, false},    // above a struck cell
          {{3, 0}, 1, true},     // between (3, 0) and (4, 0), met on the way to (4, 0)
          {{0, 0}, 3, false}}},  // beyond the last cell
        {"vertical",
         {"A", "B", "A", "B", "A"},
         true,
         {0, 2},
         {{{0, 1}, 4, true},     // between (0, 1) and the origin
          {{0, 1}, 1, false},    // beside a struck cell
          {{0, 3}, 4, true},     // between (0, 3) and (0, 4)
          {{0, 4}, 4, false}}},  // beyond the last cell
    };
    for (const Case& c : cases) {
        for (const bool fenceMatchEnable : {true, false}) {
            SCOPED_TRACE(std::string(c.name) +
                         (fenceMatchEnable ? ", fences can be matched" : ", fences cannot"));
            config().Cof_FenceMatchEnable = fenceMatchEnable;
            setBoard(c.board);  // the level takes the flag from the setting
            std::vector<ItemBase*> fences;
            for (const Fence& f : c.fences) {
                // Fences start at level 2, so a single hit leaves them at 1 and still readable; a
                // second hit on the same fence would show as a lower level.
                fences.push_back(element(f.cell.column, f.cell.row, MyElement::Ele_Fence, 2, f.side));
                ASSERT_NE(fences.back(), nullptr);
            }
            posted.clear();
            if (c.vertical) {
                control_.effectVerticalPiecesMatch(c.origin.column, c.origin.row,
                                                   EffectSwapEnum::EffectSwap_None, MW::MatchWay_None);
            } else {
                control_.effectHorizontalPiecesMatch(c.origin.column, c.origin.row,
                                                     EffectSwapEnum::EffectSwap_None, MW::MatchWay_None);
            }
            effectFramesToEnd();
            std::int32_t fenceHits = 0;
            for (std::size_t i = 0; i < fences.size(); ++i) {
                const bool lowered = fenceMatchEnable && c.fences[i].crossed;
                EXPECT_EQ(fences[i]->ItemLevel(), lowered ? 1 : 2) << "fence " << i;
                fenceHits += lowered ? 1 : 0;
            }
            std::int32_t itemMatches = 0;
            for (const auto& p : postedOf(Kind::Msg_ItemMatch)) {
                EXPECT_EQ(p.matchType, c.vertical ? MatchTypeEnum::MatchType_Vertical
                                                  : MatchTypeEnum::MatchType_Horizontal);
                ++itemMatches;
            }
            // One item message is expected per lowered fence: two in each table when fences can be
            // matched, none when they cannot. This also catches messages for fences that should
            // have been left alone.
            EXPECT_EQ(itemMatches, fenceHits);
        }
    }
}

// The list of target cells is fixed when the bomb is created, the strikes all come in frame 1, and
// all locks are returned together in frame 5.
TEST_F(LineBombBlastTest, BombHitsItsRangeInOrderAtOnceAndReleasesEveryLockAtTheEnd) {
    struct Case {
        const char* name;
        std::vector<std::string> board;
        // Read in pairs as column and row offsets from the centre, and the resulting cells keep
        // that order. From (1, 1), {0, 1, 0, -1} gives (1, 2) and then (1, 0). Offsets that leave
        // the board or land on a hole are dropped: from corner (0, 0), eight pairs leave only
        // three cells.
        std::vector<int> range;
        std::int32_t handleType;
        Cell centre;
        std::vector<Cell> cells;
    };
    const Case cases[] = {
        {"top and bottom only", {"ABA", "BAB", "ABA"}, {0, 1, 0, -1}, 1, {1, 1}, {{1, 2}, {1, 0}}},
        {"eight neighbours at a corner",
         {"ABA", "BAB", "ABA"},
         {0, 1, 0, -1, -1, 0, 1, 0, -1, 1, 1, 1, -1, -1, 1, -1},
         1,
         {0, 0},
         {{0, 1}, {1, 0}, {1, 1}}},
        {"the centre when the range names it",
         {"ABA", "BAB", "ABA"},
         {0, 0, 1, 0},
         1,
         {1, 1},
         {{1, 1}, {2, 1}}},
        {"no hole", {"A#A", "BAB", "ABA"}, {0, 1, 1, 0}, 1, {1, 1}, {{2, 1}}},
        {"handle type 0 lists nothing", {"ABA", "BAB", "ABA"}, {0, 1, 0, -1}, 0, {1, 1}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        config().Cof_Match_Bomb_Range = c.range;
        config().Cof_BombMatchHandleType = c.handleType;
        setBoard(c.board);
        posted.clear();
        const std::int32_t start = frame();
        BombMatchDelay* bomb = control_.effectBombPiecesMatch(c.centre.column, c.centre.row);
        ASSERT_NE(bomb, nullptr);
        // Checked before any frame runs, as the list is already complete when the call returns.
        // With handle type 0 it is empty, but the bomb is still announced and still locks and
        // frees its centre.
        EXPECT_EQ(bomb->bombMatchList, c.cells);
        const auto announced = postedOf(Kind::Msg_BombMatch);
        ASSERT_EQ(announced.size(), 1u);
        EXPECT_EQ(announced[0].cell, c.centre);
        EXPECT_EQ(announced[0].cells, c.cells);

        effectFrame();
        Strikes expected;
        std::vector<Cell> lit;
        for (const Cell& cell : c.cells) {
            expected.emplace_back(cell, start + 1);
            // The centre is locked once as the origin and once more as a listed cell.
            EXPECT_EQ(fillLocks(cell.column, cell.row), cell == c.centre ? 2 : 1);
        }
        for (const auto& p : postedOf(Kind::Msg_MatchPosHighLight)) {
            lit.push_back(p.cell);
        }
        EXPECT_EQ(piecesStarted(), expected);
        EXPECT_EQ(lit, c.cells);

        // When the range names the centre, it appears twice here, which the watcher tolerates. Its
        // two locks must both be returned before it counts as released, so frame 5 covers the
        // pair.
        std::vector<Cell> watched = c.cells;
        watched.push_back(c.centre);
        const auto released = runAndWatchReleases(*this, watched);
        for (const Cell& cell : watched) {
            ASSERT_TRUE(released.contains(cell));
            EXPECT_EQ(released.at(cell) - start, 5) << "cell " << cell.column << ", " << cell.row;
            EXPECT_EQ(fillLocks(cell.column, cell.row), 0);
        }
    }
}

// Groups go off at frames 1, 3 and 5. The locks are held until 4 frames after the last group, so
// the cells of the first group wait until 5 + 4 = 9 as well.
TEST_F(LineBombBlastTest, BombPropGroupsGoOffOneGapApartEachAnnounced) {
    config().Cof_BombPropMatchHandleType = 0;
    config().Cof_BombPropMatchGapTime = 2 * kFrame;
    config().Cof_BombPropMatchWaitTime_2 = 4 * kFrame;
    setBoard({"ABA", "BAB", "ABA"});
    auto made = std::make_unique<BombPropMatchDelay>(1, 1, kFrame, pool_.uuidCreator());
    // The groups are filled in before the move below, since made is empty once the control has
    // taken the effect over.
    made->bombPropMatchOneByOneList = {{{1, 1}}, {{0, 1}, {2, 1}}, {{1, 2}}};
    control_.increaseDelayMatch(std::move(made));
    control_.lockDropAtColumnRow(1, 1);  // as its creator does
    const std::int32_t start = frame();
    const auto released = runAndWatchReleases(*this, {{1, 1}, {0, 1}, {2, 1}, {1, 2}});

    const auto steps = postedOf(Kind::Msg_BombPropMatch);
    ASSERT_EQ(steps.size(), 3u);
    const std::vector<std::vector<Cell>> groups{{{1, 1}}, {{0, 1}, {2, 1}}, {{1, 2}}};
    for (std::size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(steps[i].cells, groups[i]);
        EXPECT_EQ(steps[i].frame - start, 1 + 2 * static_cast<std::int32_t>(i));
    }
    EXPECT_TRUE(postedOf(Kind::Msg_MatchPosHighLight).empty());  // groups are not lit
    for (const auto& [cell, at] : released) {
        EXPECT_EQ(at - start, 9) << "cell " << cell.column << ", " << cell.row;
    }
}

// The start cell sits in the middle of a 3 by 3 board, so all eight neighbours exist. Fences
// between the start and a neighbour, or between a neighbour and a diagonal, drop from 2 to 1;
// those on the outer edge of the ring keep level 2.
TEST_F(LineBombBlastTest, FishFishRoundAlsoStrikesFencesBetweenNeighboursAndDiagonals) {
    config().Cof_FishRoundWaitTime = kFrame;
    config().Cof_FishRoundLockFillTime = 2 * kFrame;
    config().Cof_FenceMatchEnable = true;
    setBoard({"ABA", "BAB", "ABA"});
    ItemBase* startTop = element(1, 1, MyElement::Ele_Fence, 2, 4);    // the start cell's own side
    ItemBase* toDiagonal = element(1, 2, MyElement::Ele_Fence, 2, 3);  // top neighbour | top-left diagonal
    ItemBase* beyond = element(0, 2, MyElement::Ele_Fence, 2, 4);      // far side of the diagonal
    ItemBase* outward = element(1, 2, MyElement::Ele_Fence, 2, 4);     // top neighbour's far side
    ASSERT_TRUE(startTop && toDiagonal && beyond && outward);
    control_.fishRoundMatch(1, 1, FishMixType::FishMix_FishFish);
    const auto released = runAndWatchReleases(*this, {{1, 1}, {0, 0}, {2, 2}});

    EXPECT_EQ(startTop->ItemLevel(), 1);
    EXPECT_EQ(toDiagonal->ItemLevel(), 1);
    EXPECT_EQ(beyond->ItemLevel(), 2);
    EXPECT_EQ(outward->ItemLevel(), 2);
    EXPECT_EQ(piecesStarted().size(), 8u);  // every neighbour
    for (const auto& [cell, at] : released) {
        // No start frame is subtracted, so the value counts from frame 0: 1 frame of waiting
        // before the hit plus 2 of lock time gives 3. The start cell and the diagonals are freed
        // together.
        EXPECT_EQ(at, 3) << "cell " << cell.column << ", " << cell.row;  // the lock-fill wait after the hit
    }
}

}  // namespace line_bomb_blast_test
}  // namespace m3
