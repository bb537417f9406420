/*
 * Runs the swap search of a match control on small drawn boards and checks the list it leaves in
 * possibleSwaps, then the calls that use that list. setBoard takes its strings from the top row
 * down, so the last string is row 0. A search is run again after the board, the zone or a setting
 * changes, and describe turns its entries into text for comparison. Several cases also check that
 * a search or pick leaves the board and its random stream as they were.
 */
#include "engine/board/ChessBoardStateEnum.h"
#include "engine/board/MatchChain.h"
#include "engine/core/SystemRandom.h"
#include "engine/match/MatchControl.h"
#include "engine/tests/MatchControlTestFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace m3 {
namespace possible_swaps_test {

using PossibleSwapsTest = MatchControlFixture;
using E = MyElement;

// "tap c,r" for a double tap, "c,r-c,r" for a swap of PiecesA with PiecesB.
std::vector<std::string> describe(const std::vector<MatchSwap>& swaps) {
    // Positions are read from the pieces when this is called, not stored in the swap, so a list
    // must be described before its pieces move. A tap must have no second piece; a missing piece
    // in a swap shows as "?" instead of crashing the test.
    std::vector<std::string> out;
    for (const MatchSwap& s : swaps) {
        const Pieces* a = s.PiecesA.get();
        const Pieces* b = s.PiecesB.get();
        std::string text = a == nullptr ? "?" : std::to_string(a->Column) + "," + std::to_string(a->Row);
        if (s.clickMatch) {
            EXPECT_EQ(b, nullptr);
            out.push_back("tap " + text);
        } else {
            out.push_back(text + "-" +
                          (b == nullptr ? "?" : std::to_string(b->Column) + "," + std::to_string(b->Row)));
        }
    }
    return out;
}

// Compares whole entries, so direction matters: "1,1-1,2" is not found as "1,2-1,1".
bool contains(const std::vector<std::string>& list, const std::string& entry) {
    return std::find(list.begin(), list.end(), entry) != list.end();
}

// Cells are visited along row 0 first, then upwards, and each gives its tap, then its right, then
// its upper neighbour. In the first board h, v and b are at (0,0), (1,0) and (0,1): h pairs with
// both others, but b and C give nothing, since a special piece beside a plain one needs a line.
TEST_F(PossibleSwapsTest, ListFollowsRowsThenColumnsWithTapRightAndUpForEachCell) {
    struct Case {
        const char* name;
        std::vector<std::string> board;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"special pieces", {"bCD", "hvE"}, {"tap 0,0", "0,0-1,0", "0,0-0,1", "tap 1,0", "tap 0,1"}},
        {"a line swap and a lone fish", {"ABAC", "DAEf"}, {"1,0-1,1", "tap 3,0"}},
        {"colour bombs and a plain neighbour", {"**C"}, {"0,0-1,0", "1,0-2,0"}},
        {"colour bomb beside pieces that cannot match", {"*wk"}, {}},
        {"colour bomb right of and above a plain piece", {"*w", "C*"}, {"0,0-1,0", "0,0-0,1"}},
        {"line piece: only where the exchange makes a line", {"ChCC"}, {"0,0-1,0", "tap 1,0"}},
        {"no swap", {"ABAB", "CDCD"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setBoard(c.board);
        const std::vector<std::string> before = drawing();
        control_.detectPossibleSwaps();
        EXPECT_EQ(describe(control_.possibleSwaps), c.expected);
        EXPECT_EQ(control_.isExistCouldSwaps(), !c.expected.empty());
        // Compares addresses: the getter hands out the control's own list, so a caller sees the
        // result of later searches in it.
        EXPECT_EQ(&control_.getAllSwapEnableData(), &control_.possibleSwaps);
        // Tested in place: the board is as it was.
        EXPECT_EQ(drawing(), before);
        expectPiecesOnOwnCells();
    }
}

TEST_F(PossibleSwapsTest, DoubleTapEntriesNeedTheOption) {
    // The same board gives three taps under the fixture's own setting. With 1 those are gone,
    // while the two swaps between special pieces remain.
    config().Cof_EffectWithColor = 1;
    setBoard({"bCD", "hvE"});
    control_.detectPossibleSwaps();
    EXPECT_EQ(describe(control_.possibleSwaps), (std::vector<std::string>{"0,0-1,0", "0,0-0,1"}));
}

// Moving the A at (1,2) down to (1,1) completes a square with (0,0), (1,0) and (0,1). Row 1 then
// reads A A B and column 1 reads A A D from below, so no line is made and the entry can come only
// from the square rule.
TEST_F(PossibleSwapsTest, SwapThatOnlyMakesASquareCountsOnlyWithSquaresOn) {
    for (const std::int32_t square : {2, 0}) {
        SCOPED_TRACE(square);
        config().Cof_MatchSquare = square;
        setBoard({"CAE", "ADB", "AAC"});
        control_.detectPossibleSwaps();
        EXPECT_EQ(contains(describe(control_.possibleSwaps), "1,1-1,2"), square == 2);
    }
}

// Each board has one swap and a fence on the edge it crosses. The fence element stays in place for
// both searches; only the pool's flag changes, so it is the flag that makes the search look at
// fences at all. Code that places fences must keep it up to date.
TEST_F(PossibleSwapsTest, SwapAcrossAFenceIsLeftOutWhileFencesCount) {
    struct Case {
        const char* name;
        std::vector<std::string> board;
        CoordinateInt fenceCell;
        std::int32_t side;  // 1 right, 4 top
        const char* swap;
    };
    const Case cases[] = {
        {"to the right", {"ABAA"}, {0, 0}, 1, "0,0-1,0"},
        {"upwards", {"A", "B", "A", "A"}, {0, 2}, 4, "0,2-0,3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setBoard(c.board);
        ASSERT_NE(element(c.fenceCell.column, c.fenceCell.row, E::Ele_Fence, 1, c.side), nullptr);
        pool_.ExistFenceThisRound = false;
        control_.detectPossibleSwaps();
        EXPECT_EQ(describe(control_.possibleSwaps), std::vector<std::string>{c.swap});
        pool_.ExistFenceThisRound = true;
        control_.detectPossibleSwaps();
        EXPECT_TRUE(control_.possibleSwaps.empty());
    }
}

TEST_F(PossibleSwapsTest, PiecesThatCannotBeSwappedTakeNoPart) {
    setBoard({"ABAA"});
    at(1, 0)->increaseSwapLock();
    control_.detectPossibleSwaps();
    EXPECT_TRUE(control_.possibleSwaps.empty());
    // The lock is released before the brick is added, so that the second empty list is caused by
    // the cover alone.
    at(1, 0)->decreaseSwapLock();
    element(0, 0, E::Ele_IceBrick, 1);  // a top item forbids swapping
    control_.detectPossibleSwaps();
    EXPECT_TRUE(control_.possibleSwaps.empty());
}

TEST_F(PossibleSwapsTest, EachCellUpAColumnAnswersWithItsOwnCoverAndState) {
    // The one swap, (1, 1) up with (1, 2), lines up the top row.
    struct Case {
        const char* name;
        CoordinateInt cell;
        bool cover;  // an ice brick, else a single-match state
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"cover below the pair", {1, 0}, true, {"1,1-1,2"}},
        {"cover on the upper piece", {1, 2}, true, {}},
        {"single match below the pair", {1, 0}, false, {"1,1-1,2"}},
        {"single match on the lower piece", {1, 1}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setBoard({"ABA", "CAC", "DED"});
        control_.detectPossibleSwaps();
        // Confirms the swap on the untouched board first. An empty list after the next step is
        // then due to the cover or state just added, and nothing has been carried over from the
        // previous case.
        ASSERT_EQ(describe(control_.possibleSwaps), (std::vector<std::string>{"1,1-1,2"}));
        if (c.cover) {
            element(c.cell.column, c.cell.row, E::Ele_IceBrick, 1);
        } else {
            // The cover and the state are each placed both on a cell of the pair and below it.
            // Only the first may remove the swap, so a search that walks up a column must ask each
            // cell anew and not reuse the answer from the cell beneath.
            pool_.increaseStateAtColumnRow(c.cell.column, c.cell.row,
                                           ChessBoardStateEnum::ChessBoardState_SingleMatch, 1);
        }
        control_.detectPossibleSwaps();
        EXPECT_EQ(describe(control_.possibleSwaps), c.expected);
    }
}

// Three equal pieces in a row or column through the asked cell make a line, wherever in the run
// that cell lies. Special pieces and empty cells answer no, and a two by two square doesn't count
// here even though the swap search can accept one.
TEST_F(PossibleSwapsTest, LineTestCountsRunsOfNormallyMatchablePiecesInsideTheZone) {
    struct Case {
        const char* name;
        std::vector<std::string> board;
        CoordinateInt cell;
        bool line;
    };
    const Case cases[] = {
        {"horizontal run, middle", {"BAAAB"}, {2, 0}, true},
        {"horizontal run, end", {"BAAAB"}, {1, 0}, true},
        {"outside the run", {"BAAAB"}, {4, 0}, false},
        {"two only", {"AABAA"}, {1, 0}, false},
        {"vertical run", {"A", "A", "A"}, {0, 0}, true},
        {"special piece", {"AhA"}, {1, 0}, false},
        {"empty cell", {"A.A"}, {1, 0}, false},
        {"square is not a line", {"AA", "AA"}, {0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setBoard(c.board);
        EXPECT_EQ(control_.hasChainAtColumnRow(c.cell.column, c.cell.row), c.line);
    }

    setBoard({"AAAB"});
    element(1, 0, E::Ele_Honey, 1);  // a covered piece breaks the run
    EXPECT_FALSE(control_.hasChainAtColumnRow(0, 0));
    setBoard({"AAAB"});
    // The end column is inclusive: columns 0 and 1 remain, which leaves two of the three A pieces
    // inside and so no line.
    context_.boardGlobals().MZ_EndColumn = 1;  // the run leaves the match zone
    EXPECT_FALSE(control_.hasChainAtColumnRow(0, 0));
}

// The two cells may be given in either order, but the entry comes back as stored: asking from
// (0,1) to (0,0) still yields (0,1) as PiecesB. Asking for one cell twice doesn't return its tap.
TEST_F(PossibleSwapsTest, FixedSwapIsFoundFromEitherEndButNeverAsATap) {
    setBoard({"bCD", "hvE"});
    control_.detectPossibleSwaps();
    const auto forward = control_.fixedMatchSwap(0, 0, 1, 0);
    ASSERT_TRUE(forward.has_value());
    EXPECT_EQ(forward->PiecesA.get(), at(0, 0));
    const auto backward = control_.fixedMatchSwap(0, 1, 0, 0);
    ASSERT_TRUE(backward.has_value());
    EXPECT_EQ(backward->PiecesB.get(), at(0, 1));
    EXPECT_FALSE(control_.fixedMatchSwap(1, 0, 1, 0).has_value());  // the tap of (1, 0)
    EXPECT_FALSE(control_.fixedMatchSwap(1, 0, 2, 0).has_value());
}

TEST_F(PossibleSwapsTest, AutoPlayPickUsesTheAutoPlayStreamOnly) {
    setBoard({"bCD", "hvE"});
    control_.detectPossibleSwaps();
    const auto count = static_cast<std::int32_t>(control_.possibleSwaps.size());
    const std::uint64_t board = globals().random_next;
    pool_.setMoveAiSeed(99);
    const auto picked = control_.randomSwapOnceAI();
    ASSERT_TRUE(picked.has_value());
    // Seeding again replays the same draw, so the expected index can be worked out with one call
    // over 0 to count - 1, both ends included. This holds only while the pick makes exactly that
    // one draw from the auto-play stream.
    pool_.setMoveAiSeed(99);
    const std::int32_t index = pool_.RandomInt_Ai(0, count - 1);
    EXPECT_EQ(picked->PiecesA, control_.possibleSwaps[static_cast<std::size_t>(index)].PiecesA);
    EXPECT_EQ(picked->clickMatch, control_.possibleSwaps[static_cast<std::size_t>(index)].clickMatch);
    EXPECT_EQ(globals().random_next, board);

    control_.possibleSwaps.clear();
    EXPECT_FALSE(control_.randomSwapOnceAI().has_value());
}

// A stand-in for the clock-seeded generator: answers a fixed offset from the top of the range.
class FixedSystemRandom : public SystemRandom {
public:
    explicit FixedSystemRandom(std::int32_t fromTop) : fromTop_(fromTop) {}
    // The lower bound is ignored. With an offset of 1 and five swaps, an upper bound of 5 gives
    // index 4, the last entry; an offset of 0 gives 5, outside the list.
    std::int32_t Next(std::int32_t, std::int32_t maxValue) override { return maxValue - fromTop_; }

private:
    std::int32_t fromTop_;
};

// This pick must leave both seeded streams alone, the board's and the auto-play one, since a draw
// from either would change what they produce next.
TEST_F(PossibleSwapsTest, RandomPickUsesTheInjectedGeneratorAndNoBoardStream) {
    setBoard({"bCD", "hvE"});
    control_.detectPossibleSwaps();
    const std::uint64_t board = globals().random_next;
    const std::uint64_t ai = globals().random_next_ai;
    context_.setSystemRandom(std::make_unique<FixedSystemRandom>(1));
    const auto last = control_.randomSwapOnce();
    ASSERT_TRUE(last.has_value());
    EXPECT_EQ(describe({*last}), std::vector<std::string>{"tap 0,1"});
    EXPECT_EQ(globals().random_next, board);
    EXPECT_EQ(globals().random_next_ai, ai);

    context_.setSystemRandom(std::make_unique<FixedSystemRandom>(0));  // one past the end: refused
    EXPECT_FALSE(control_.randomSwapOnce().has_value());
    context_.setSystemRandom(nullptr);
    control_.possibleSwaps.clear();
    EXPECT_FALSE(control_.randomSwapOnce().has_value());
}

// The exchange lifts the A from (1,0) into the top row, giving A A A C and one chain of three. The
// pieces are put back afterwards, so the swap still names the piece at (1,0) and can be carried
// out for real.
TEST_F(PossibleSwapsTest, ChainsOfASwapAreDetectedAndTheSwapIsUndone) {
    setBoard({"ABAC", "DAEB"});
    control_.detectPossibleSwaps();
    ASSERT_EQ(describe(control_.possibleSwaps), std::vector<std::string>{"1,0-1,1"});
    MatchSwap swap = control_.possibleSwaps.front();
    const std::vector<std::string> before = drawing();
    const std::vector<MatchChain*>& chains = control_.getMatchChainOfSwap(swap);
    ASSERT_EQ(chains.size(), 1u);
    EXPECT_EQ(chains.front()->getPiecesList().size(), 3u);
    EXPECT_EQ(chains.front()->ChainPiecesType, PiecesType::PiecesType_A);
    EXPECT_EQ(drawing(), before);
    expectPiecesOnOwnCells();
    EXPECT_EQ(swap.PiecesA.get(), at(1, 0));
}

TEST_F(PossibleSwapsTest, SearchesOverZonesOfChangingShapeAnswerLikeAFreshControl) {
    // Lines and squares everywhere, so a cell beyond the zone read as a piece would add swaps.
    setBoard({"AABAA", "BBABB", "AACAA", "CCDCC", "ABABA"});
    struct Zone {
        std::int32_t startColumn, endColumn, startRow, endRow;
    };
    // 3 x 5 and 5 x 3 take views of one size laid out differently.
    const Zone zones[] = {{0, 2, 0, 4}, {0, 4, 0, 2}, {1, 3, 1, 3}, {0, 4, 0, 4}, {0, 2, 0, 4}, {2, 4, 2, 4}};
    std::vector<std::vector<std::string>> answers;
    for (const Zone& zone : zones) {
        SCOPED_TRACE(std::to_string(zone.startColumn) + ".." + std::to_string(zone.endColumn) + " x " +
                     std::to_string(zone.startRow) + ".." + std::to_string(zone.endRow));
        BoardGlobals& g = context_.boardGlobals();
        g.MZ_StartColumn = zone.startColumn;
        g.MZ_EndColumn = zone.endColumn;
        g.MZ_StartRow = zone.startRow;
        g.MZ_EndRow = zone.endRow;
        control_.detectPossibleSwaps();
        // Shares the pool, and with it the board and the zone, but has done no earlier search. A
        // difference between the two lists can therefore come only from what the long-lived
        // control kept from earlier zones.
        MatchControl fresh{pool_};
        fresh.initData();
        fresh.detectPossibleSwaps();
        EXPECT_EQ(describe(control_.possibleSwaps), describe(fresh.possibleSwaps));
        answers.push_back(describe(control_.possibleSwaps));
        for (const MatchSwap& swap : control_.possibleSwaps) {
            for (const Pieces* p : {swap.PiecesA.get(), swap.PiecesB.get()}) {
                // Both pieces may be required here because the board has only plain pieces, which
                // give no taps; a tap entry would have no second piece.
                ASSERT_NE(p, nullptr);
                EXPECT_TRUE(p->Column >= zone.startColumn && p->Column <= zone.endColumn &&
                            p->Row >= zone.startRow && p->Row <= zone.endRow);
            }
        }
    }
    // Guards against a search that ignores the zone. Exchanging (2,3) with (2,4) makes lines in
    // rows 3 and 4, which the first zone contains and the second, ending at row 2, does not.
    EXPECT_NE(answers[0], answers[1]);
    EXPECT_FALSE(answers[3].empty());
}

}  // namespace possible_swaps_test
}  // namespace m3
