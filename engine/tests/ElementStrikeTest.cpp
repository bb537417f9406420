// The strikes board elements and the bomb prop start on the match control: the magic box's
// single hits, the rocket shell's line and the bomb prop's square.
#include "engine/board/ChessBoardStateEnum.h"
#include "engine/items/ItemRocketShell.h"
#include "engine/match/BombPropMatchDelay.h"
#include "engine/match/LineMatchDelay.h"
#include "engine/match/MatchControl.h"
#include "engine/match/SingleMatchDelay.h"
#include "engine/tests/EffectBlastTestFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace m3 {
namespace element_strike_test {

using ElementStrikeTest = EffectBlastFixture;
using MT = MatchTypeEnum;
using Cell = CoordinateInt;
using Strikes = std::vector<std::pair<Cell, std::int32_t>>;
constexpr auto kSingleMatch = ChessBoardStateEnum::ChessBoardState_SingleMatch;

// Cells alternate by the parity of column plus row, so no two neighbours share a colour and the
// board holds no match of its own; the hits a test sees come from its strike. On the 5 by 5 boards
// used below, the pattern is the same read from the top or from the bottom, since r and 4 - r have
// the same parity.
std::vector<std::string> chequer(std::int32_t width, std::int32_t height) {
    std::vector<std::string> rows;
    for (std::int32_t r = 0; r < height; ++r) {
        std::string line;
        for (std::int32_t c = 0; c < width; ++c) {
            line += ((c + r) % 2 == 0) ? 'A' : 'B';
        }
        rows.push_back(line);
    }
    return rows;
}

// The three targets cover the ways a target can name its piece: id 0, the id of a piece on the
// board, and an id that no piece has. All three cells are still hit, so the hit goes by cell while
// the id decides what gets locked.
TEST_F(ElementStrikeTest, MagicBoxTargetsAreHitAfterTheirWaitAndGiveBackTheirLocks) {
    config().Cof_MagicBoxHandleMatchTime = 2 * kFrame;
    setBoard({"ABA", "BAB"});
    Pieces* aimed = at(2, 1);
    const std::uint64_t gone = 987654;  // no piece has this id: nothing is locked for it
    // What the box does while choosing: a raised single-match counter on every chosen cell.
    for (const Cell cell : {Cell(0, 0), Cell(2, 1), Cell(1, 1)}) {
        // The strike gives back one count per target, so the counts have to be raised first; the
        // zeros checked at the end hold only if each was lowered exactly once.
        pool_.increaseStateAtColumnRow(cell.column, cell.row, kSingleMatch, 1);
    }
    control_.eleStrikeMatch_MagicBox({{{0, 0}, 0}, {{2, 1}, aimed->ObjUUID()}, {{1, 1}, gone}});
    ASSERT_EQ(control_._effectMatchDelayList.size(), 3u);
    EXPECT_TRUE(aimed->isMoveLocked());
    // An id that finds no piece is stored as 0, so there is nothing to unlock when this delay
    // ends.
    EXPECT_EQ(static_cast<SingleMatchDelay&>(*control_._effectMatchDelayList[2]).TargetPiecesID, 0u);

    effectFramesToEnd();
    // A wait of two frames puts all three hits in frame 2, in the order the targets were passed.
    EXPECT_EQ(piecesStarted(), (Strikes{{{0, 0}, 2}, {{2, 1}, 2}, {{1, 1}, 2}}));
    for (const Posted& p : postedOf(MsgDispatchType::Msg_PiecesMatch)) {
        EXPECT_EQ(p.matchType, MT::MatchType_MagicBox);
    }
    EXPECT_FALSE(aimed->isMoveLocked());
    for (const Cell cell : {Cell(0, 0), Cell(2, 1), Cell(1, 1)}) {
        EXPECT_EQ(stateCount(cell.column, cell.row, kSingleMatch), 0) << cell.column << "," << cell.row;
    }
}

// The pair of cells next to the shell starts in frame 1 and the outer pair one gap later: 1 + 3 =
// 4. Had the lines' own gap of 2 been used, the outer pair would start in frame 3, so the times
// tell the two settings apart. The shell's own cell (2, 2) is not among the started pieces.
TEST_F(ElementStrikeTest, RocketShellFiresTheLineOfItsPlacementWithTheShellSpreadGap) {
    config().Cof_RocketGapTimeEachSpread = 3 * kFrame;  // the lines' own gap is 2 frames
    struct Case {
        const char* name;
        PlaceTypeEnum place;
        Strikes started;  // (cell, frame)
    };
    const Case cases[] = {
        {"horizontal", PlaceTypeEnum::Place_Horizontal, {{{1, 2}, 1}, {{3, 2}, 1}, {{0, 2}, 4}, {{4, 2}, 4}}},
        {"vertical", PlaceTypeEnum::Place_Vertical, {{{2, 1}, 1}, {{2, 3}, 1}, {{2, 0}, 4}, {{2, 4}, 4}}},
        {"placed neither way", PlaceTypeEnum::Place_None, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One fixture object runs all the cases, so messages left from the case before would be
        // counted as hits of this one.
        posted.clear();
        setBoard(chequer(5, 5));
        auto* shell = static_cast<ItemRocketShell*>(
            element(2, 2, MyElement::Ele_RocketShell, 3, static_cast<std::int32_t>(c.place)));
        ASSERT_NE(shell, nullptr);
        LineMatchDelay* line = control_.eleStrikeMatch_RocketShell(*shell);
        // A shell placed neither way gives no delay and adds nothing to the running list; the case
        // ends here because there is no line to read from.
        if (c.place == PlaceTypeEnum::Place_None) {
            EXPECT_EQ(line, nullptr);
            EXPECT_TRUE(control_._effectMatchDelayList.empty());
            continue;
        }
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->GapTimeEachSpread, config().Cof_RocketGapTimeEachSpread);
        // The frame counter runs on from case to case, while the expected frames count from the
        // strike, so the start is taken off each recorded frame below.
        const std::int32_t start = frame();
        effectFramesToEnd();
        Strikes started = piecesStarted();
        for (auto& [cell, at] : started) {
            at -= start;
        }
        EXPECT_EQ(started, c.started);
    }
}

TEST_F(ElementStrikeTest, BombPropListsItsSquareByHandleTypeAndLeavesTheFillCountersAsItFoundThem) {
    config().Cof_BombPropMatchWaitTime_1 = kFrame;
    config().Cof_BombPropMatchGapTime = kFrame;
    config().Cof_BombPropMatchWaitTime_2 = kFrame;
    // Listed column by column with rows rising inside each column; the vectors are compared in
    // order, so a different walk over the same cells would fail.
    const std::vector<Cell> ring1 = {{1, 1}, {1, 2}, {1, 3}, {2, 1}, {2, 3}, {3, 1}, {3, 2}, {3, 3}};
    std::vector<Cell> ring2;
    for (std::int32_t k = -2; k <= 2; ++k) {
        for (std::int32_t l = -2; l <= 2; ++l) {
            // The larger of the two distances is the ring number. Offset (-2, 0) gives 2 and adds
            // cell (0, 2), while (1, -1) gives 1 and is left out, so 16 of the 25 offsets remain.
            if (std::max(std::abs(k), std::abs(l)) == 2) ring2.emplace_back(2 + k, 2 + l);
        }
    }
    struct Case {
        const char* name;
        std::int32_t handleType;
        Cell centre;
        std::vector<Cell> all;                  // bombMatchList
        std::vector<std::vector<Cell>> groups;  // bombPropMatchOneByOneList
    };
    // Handle type 1 fills the flat list and type 0 the list of groups, each leaving the other
    // empty. In the corner the square is cut to the board: of 25 cells 9 remain, the centre, five
    // of ring 2 and three of ring 1.
    const Case cases[] = {
        {"all at once in the bottom-left corner: the centre, ring 2, ring 1",
         1,
         {0, 0},
         {{0, 0}, {0, 2}, {1, 2}, {2, 0}, {2, 1}, {2, 2}, {0, 1}, {1, 0}, {1, 1}},
         {}},
        {"ring by ring in the middle", 0, {2, 2}, {}, {{{2, 2}}, ring1, ring2}},
        {"an unknown handle type lists nothing", 5, {2, 2}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        config().Cof_BombPropMatchHandleType = c.handleType;
        posted.clear();
        setBoard(chequer(5, 5));
        // With one count already held, the centre goes from 1 to 2 and must come back to 1.
        // Starting from 0, a release that simply cleared the counter would pass unnoticed.
        pool_.increaseStateAtColumnRow(c.centre.column, c.centre.row,
                                       ChessBoardStateEnum::ChessBoardState_ForbidFill, 1);  // held before
        BombPropMatchDelay* bomb = control_.effectBombPropMatch(c.centre.column, c.centre.row);
        ASSERT_NE(bomb, nullptr);
        EXPECT_EQ(bomb->bombMatchList, c.all);
        EXPECT_EQ(bomb->bombPropMatchOneByOneList, c.groups);
        EXPECT_EQ(fillLocks(c.centre.column, c.centre.row), 2);
        EXPECT_FALSE(bomb->matchInfo.attackJam);
        const std::int32_t start = frame();
        // The unknown handle type has no cells to hit, yet its delay must still end and give back
        // its fill lock.
        ASSERT_NE(effectFramesToEnd(), -1);
        // Ring by ring: one group per frame, in order.
        if (c.handleType == 0) {
            std::vector<std::int32_t> frames;
            for (const auto& [cell, at] : piecesStarted()) frames.push_back(at - start);
            // One centre piece in frame 1, eight of ring 1 in frame 2 and sixteen of ring 2 in
            // frame 3, 25 in all. Cells are dropped here, so this checks how many start per frame
            // and not which.
            std::vector<std::int32_t> expected(1, 1);
            expected.insert(expected.end(), 8, 2);
            expected.insert(expected.end(), 16, 3);
            EXPECT_EQ(frames, expected);
        }
        for (std::int32_t col = 0; col < 5; ++col) {
            for (std::int32_t row = 0; row < 5; ++row) {
                const std::int32_t before = (Cell(col, row) == c.centre) ? 1 : 0;
                EXPECT_EQ(fillLocks(col, row), before) << col << "," << row;
            }
        }
    }
}

TEST_F(ElementStrikeTest, BombPropCarriesJamOnlyFromAJammedCentre) {
    for (const bool jammed : {false, true}) {
        SCOPED_TRACE(jammed ? "jam under the centre" : "no jam under the centre");
        setBoard(chequer(5, 5));
        // Cell (0, 0) is a corner of the square around (2, 2), so this jam lies inside the area
        // struck and still must not set the flag.
        element(0, 0, MyElement::Ele_Jam);  // jam elsewhere does not count
        if (jammed) {
            element(2, 2, MyElement::Ele_Jam);
        }
        // The flag is read before any frame has run, so it is settled when the prop is started.
        EXPECT_EQ(control_.effectBombPropMatch(2, 2)->matchInfo.attackJam, jammed);
        // The strike is never played out; emptying the list keeps it from running into the next
        // pass.
        control_._effectMatchDelayList.clear();
    }
}

}  // namespace element_strike_test
}  // namespace m3
