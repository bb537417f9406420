/*
 * Checks what the pool answers about cells, zones, fences, neighbours, curtains and bear
 * footprints, and what performSwap does to pieces and cells. Most tests walk a table of cases;
 * where a case places items, the board is set up anew first. Several tests write straight into
 * globals(), config() or public fields of pool_, and the queries read those values when called.
 * Rows count upwards, so top means row + 1, and expected lists are compared in order, which makes
 * the order of results part of what is tested.
 */
#include "engine/board/MatchDataPool.h"
#include "engine/board/MatchDefine.h"
#include "engine/board/MatchSwap.h"
#include "engine/items/ItemFence.h"
#include "engine/items/ItemVine.h"
#include "engine/tests/MatchDataPoolTestFixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace m3 {
namespace match_data_pool_queries_test {

using MatchDataPoolQueriesTest = MatchDataPoolFixture;
using E = MyElement;
using Cells = std::vector<CoordinateInt>;
using D = DirectionTypeEnum;

TEST_F(MatchDataPoolQueriesTest, ValidCellsAreThoseOfTheBoardBounds) {
    // On the 9 by 9 board valid indices run from 0 to 8 on both axes. The extreme integers must
    // simply be refused.
    const std::pair<CoordinateInt, bool> cases[] = {
        {{8, 8}, true},   {{0, 0}, true},   {{9, 0}, false},       {{0, 9}, false},
        {{-1, 0}, false}, {{0, -1}, false}, {{INT_MIN, 0}, false}, {{0, INT_MAX}, false},
    };
    for (const auto& [cell, valid] : cases) {
        SCOPED_TRACE(testing::Message() << cell.column << ", " << cell.row);
        EXPECT_EQ(pool_.isValidColumnRow(cell.column, cell.row), valid);
    }
}

TEST_F(MatchDataPoolQueriesTest, FocusWindowsOfAnOversizeBoard) {
    ASSERT_TRUE(pool_.setBoardSize(9, 17).ok());
    // The board is 17 rows high but the window shows only 9, so a focus point covers four rows on
    // either side of its own: row 12 gives rows 8 to 16.
    config().Cof_ColumnNum = 9;
    config().Cof_RowNum = 9;
    ASSERT_TRUE(pool_.addFocusPointInOverSizeChessboard(4, 4));
    ASSERT_TRUE(pool_.addFocusPointInOverSizeChessboard(4, 12));
    EXPECT_FALSE(pool_.addFocusPointInOverSizeChessboard(4, 17));  // off the board: refused
    // The refused point before this one takes no place in the list, so this becomes point 2 and
    // there are three in all.
    ASSERT_TRUE(pool_.addFocusPointInOverSizeChessboard(4, 8));

    pool_.changeFocusPoint(1);
    const BoardGlobals& g = globals();
    EXPECT_EQ(pool_.currentFocusIndex, 1);
    EXPECT_EQ(g.MZ_StartRow, 8);
    EXPECT_EQ(g.MZ_EndRow, 16);
    EXPECT_EQ(g.MZ_StartColumn, 0);
    EXPECT_EQ(g.MZ_EndColumn, 8);
    // The windows of points 0 and 1 share row 8. With true, being in the current window is enough;
    // with false, a cell the previous window already showed does not count, so row 8 drops out and
    // row 9 is the first new one.
    EXPECT_TRUE(pool_.isMatchZoneColumnRow(4, 8, true));
    EXPECT_FALSE(pool_.isMatchZoneColumnRow(4, 8, false));  // window 0 showed rows 0 to 8
    EXPECT_TRUE(pool_.isMatchZoneColumnRow(4, 9, false));
    EXPECT_FALSE(pool_.isMatchZoneColumnRow(4, 7, true));
    EXPECT_TRUE(pool_.isExistTileMatchZone(4, 9));
    // (4, 7) has a tile but lies below the current window, so having a tile is not enough.
    EXPECT_FALSE(pool_.isExistTileMatchZone(4, 7));

    pool_.changeFocusPoint(5);  // past the three points: nothing changes
    EXPECT_EQ(pool_.currentFocusIndex, 1);
    EXPECT_EQ(g.MZ_StartRow, 8);
    pool_.changeFocusPoint(-1);
    EXPECT_EQ(pool_.currentFocusIndex, 1);

    pool_.changeFocusPoint(0);  // clamped into the board
    EXPECT_EQ(g.MZ_StartRow, 0);
    EXPECT_EQ(g.MZ_EndRow, 8);

    // Drops the window altogether: the zone then reaches the last row of the board, 16, instead of
    // the 8 of point 0.
    pool_.expandMatchZoneToWholeChessbard();
    EXPECT_EQ(g.MZ_EndRow, 16);
}

TEST_F(MatchDataPoolQueriesTest, FixedFocusZoneIsTheWindowAroundThatPoint) {
    ASSERT_TRUE(pool_.setBoardSize(9, 17).ok());
    config().Cof_ColumnNum = 5;  // half width 2
    config().Cof_RowNum = 7;     // half height 3
    // The points are written directly and no focus change is made, so the answer has to come from
    // the index passed in, not from the current zone.
    pool_.focusPointWithOverSizeChessboard = {{4, 4}, {4, 12}};
    struct Case {
        CoordinateInt cell;
        std::int32_t focus;
        bool inside;
    };
    // Point 0 covers columns 2 to 6 and rows 1 to 7, point 1 rows 9 to 15. Row 8 lies between the
    // two and belongs to neither. Index 2 and index -1 name no point and contain nothing.
    const Case cases[] = {
        {{2, 1}, 0, true}, {{6, 7}, 0, true},  {{1, 4}, 0, false}, {{4, 8}, 0, false},
        {{4, 9}, 1, true}, {{4, 8}, 1, false}, {{4, 4}, 2, false}, {{4, 4}, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cell.column << ", " << c.cell.row << " in " << c.focus);
        EXPECT_EQ(pool_.isInFixedFocusZoneColumnRow(c.cell.column, c.cell.row, c.focus), c.inside);
    }
}

TEST_F(MatchDataPoolQueriesTest, CellPointsInWorldUnits) {
    config().Cof_TileWidth = 0.71f;
    config().Cof_TileHeight = 0.5f;
    pool_.CenterPos = MatchVec2(1.0f, -2.0f);
    const float w = 0.71f;
    const float h = 0.5f;
    for (const CoordinateInt cell : {CoordinateInt(0, 0), CoordinateInt(8, 8), CoordinateInt(4, 2)}) {
        const MatchVec2 point = pool_.pointForColumnRow(cell.column, cell.row);
        // The left edge of the board is the centre minus half its width, and a cell's point is the
        // middle of the cell, hence the extra half tile. For (0, 0) that is 1 - 3.195 + 0.355 =
        // -1.84. EXPECT_EQ compares floats exactly, so the grouping of the operations matters:
        // adding in another order can change the last bits.
        EXPECT_EQ(point.X(), (1.0f + (w * 9.0f) * -0.5f) + (w * static_cast<float>(cell.column) + w * 0.5f));
        EXPECT_EQ(point.Y(), (-2.0f + (h * 9.0f) * -0.5f) + (h * static_cast<float>(cell.row) + h * 0.5f));
    }
    EXPECT_FLOAT_EQ(pool_.pointForColumnRow(4, 4).X(), 1.0f);  // the centre cell of an odd board
}

TEST_F(MatchDataPoolQueriesTest, CellNumbersRoundTrip) {
    ASSERT_TRUE(pool_.setBoardSize(7, 10).ok());
    // The number is column * rows + row, here 3 * 10 + 4. Decoding divides by the row count, so a
    // number is meaningful only for the board height it was made with.
    EXPECT_EQ(pool_.getEncodeColumnRow(3, 4), 34);
    std::int32_t column = 0;
    std::int32_t row = 0;
    pool_.getDecodeColumnRow(34, column, row);
    EXPECT_EQ(CoordinateInt(column, row), CoordinateInt(3, 4));
    globals().TotalNumRows = 0;
    pool_.getDecodeColumnRow(34, column, row);  // no rows: no cell, no division by zero
    EXPECT_EQ(CoordinateInt(column, row), CoordinateInt(-1, -1));
}

TEST_F(MatchDataPoolQueriesTest, AdjacencyAndDirectionBetweenTwoCells) {
    struct Case {
        CoordinateInt a, b;
        bool adjacent;
        D direction;
    };
    // Adjacent means exactly one step along one axis, while a direction is given at any distance
    // as long as the cells share a row or column. In the last case the column difference does not
    // fit in 32 bits; wrapped round it would be -1, which would look like an adjacent cell on the
    // left.
    const Case cases[] = {
        {{3, 3}, {4, 4}, false, D::Direction_None}, {{3, 3}, {3, 2}, true, D::Direction_Down},
        {{2, 2}, {2, 5}, false, D::Direction_Top},  {{2, 2}, {5, 5}, false, D::Direction_None},
        {{2, 2}, {2, 2}, false, D::Direction_None}, {{2, 2}, {3, 2}, true, D::Direction_Right},
        {{2, 2}, {0, 2}, false, D::Direction_Left}, {{INT_MIN, 0}, {INT_MAX, 0}, false, D::Direction_Right},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.a.column << "," << c.a.row << " -> " << c.b.column << "," << c.b.row);
        EXPECT_EQ(MatchDataPool::checkTwoPosAdjacent(c.a, c.b), c.adjacent);
        EXPECT_EQ(MatchDataPool::getDirectionWithTwoPos(c.a, c.b), c.direction);
    }
}

TEST_F(MatchDataPoolQueriesTest, FenceIsFoundFromBothCellsItSeparates) {
    struct Case {
        std::int32_t option;      // side of (3, 4)
        CoordinateInt own;        // that side as a step
        CoordinateInt neighbour;  // the cell on the other side
    };
    const Case cases[] = {
        {1, MatchDefine::CoorDirection_Right, {4, 4}},
        {2, MatchDefine::CoorDirection_Bottom, {3, 3}},
        {3, MatchDefine::CoorDirection_Left, {2, 4}},
        {4, MatchDefine::CoorDirection_Top, {3, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        ASSERT_TRUE(pool_.setBoardSize(9, 9).ok());
        // The cast is valid because an element of type Ele_Fence is an ItemFence. The fence is
        // stored on (3, 4) alone; the pool has to find it from the neighbour as well.
        auto* fence = static_cast<ItemFence*>(element(3, 4, E::Ele_Fence, 1, c.option));
        // Seen from the neighbour, the same side is the opposite step: the right side of (3, 4) is
        // (1, 0), so from (4, 4) it is (-1, 0).
        const CoordinateInt back(-c.own.column, -c.own.row);
        EXPECT_TRUE(pool_.checkItemFenceExist(3, 4, c.own));
        EXPECT_TRUE(pool_.checkItemFenceExist(c.neighbour.column, c.neighbour.row, back));
        EXPECT_EQ(pool_.getItemFence(3, 4, c.own), fence);
        EXPECT_EQ(pool_.getItemFence(c.neighbour.column, c.neighbour.row, back), fence);
        // Other sides and diagonals are open.
        EXPECT_FALSE(pool_.checkItemFenceExist(3, 4, back));
        EXPECT_FALSE(pool_.checkItemFenceExist(c.neighbour.column, c.neighbour.row, c.own));
        EXPECT_FALSE(pool_.checkItemFenceExist(3, 4, MatchDefine::CoorDirection_TopLeft));
    }
    // On the board's edge: the fence is also seen from the cell beyond it (the fence control
    // asks with cells off the board); a cell with no board neighbour that way sees nothing.
    ASSERT_TRUE(pool_.setBoardSize(9, 9).ok());
    element(8, 0, E::Ele_Fence, 1, 1);
    EXPECT_TRUE(pool_.checkItemFenceExist(8, 0, MatchDefine::CoorDirection_Right));
    // (9, 0) is off the board, but its left neighbour (8, 0) is on it and owns the fence. From
    // (10, 0) the neighbour (9, 0) is off the board too, so there is nothing to find. Stepping
    // right from INT_MAX must not overflow either.
    EXPECT_TRUE(pool_.checkItemFenceExist(9, 0, MatchDefine::CoorDirection_Left));
    EXPECT_FALSE(pool_.checkItemFenceExist(10, 0, MatchDefine::CoorDirection_Left));
    EXPECT_FALSE(pool_.checkItemFenceExist(-4, 0, MatchDefine::CoorDirection_Right));
    EXPECT_FALSE(pool_.checkItemFenceExist(INT_MAX, 0, MatchDefine::CoorDirection_Right));
}

TEST_F(MatchDataPoolQueriesTest, NeighbourSearchesSkipFencedSidesOnlyWhenFencesBlock) {
    element(4, 4, E::Ele_Fence, 1, 1);  // right side of (4, 4)
    element(4, 5, E::Ele_Fence, 1, 2);  // bottom side of (4, 5) = top side of (4, 4)
    struct Case {
        bool fenceBreakMatch, checkFenceBlock;
        Cells round;
    };
    // Fences block only when both flags are set; then the top and right neighbours of (4, 4) drop
    // out. The remaining cells keep the order top, bottom, left, right.
    const Case cases[] = {
        {true, true, {{4, 3}, {3, 4}}},
        {true, false, {{4, 5}, {4, 3}, {3, 4}, {5, 4}}},
        {false, true, {{4, 5}, {4, 3}, {3, 4}, {5, 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fenceBreakMatch << c.checkFenceBlock);
        pool_.FenceBreakMatch = c.fenceBreakMatch;
        Cells round;
        pool_.getSingleRoundPos({4, 4}, round, c.checkFenceBlock);
        EXPECT_EQ(round, c.round);
    }
    pool_.FenceBreakMatch = true;
    Cells topDown{{0, 0}};  // the list is not emptied first
    pool_.getSingleTopDownPos({4, 4}, topDown, true);
    EXPECT_EQ(topDown, (Cells{{0, 0}, {4, 3}}));
    Cells leftRight;
    pool_.getSingleLeftRightPos({4, 4}, leftRight, true);
    EXPECT_EQ(leftRight, (Cells{{3, 4}}));
}

TEST_F(MatchDataPoolQueriesTest, NeighboursStayInTheMatchZoneAndMayRepeat) {
    Cells round;
    pool_.getSingleRoundPos({0, 0}, round, false);
    // The corner loses its bottom and left neighbours because they lie outside the zone. The list
    // is not cleared before the next call, so the neighbours of (2, 3) are appended after these
    // two.
    EXPECT_EQ(round, (Cells{{0, 1}, {1, 0}}));
    element(2, 2, E::Ele_Hole);  // a neighbour needs no tile
    pool_.getSingleRoundPos({2, 3}, round, false);
    EXPECT_EQ(round, (Cells{{0, 1}, {1, 0}, {2, 4}, {2, 2}, {1, 3}, {3, 3}}));

    Cells around;
    pool_.getMultipleRoundPos({{4, 4}, {4, 5}}, around, false);
    // The sources themselves are left out: (4, 5) is the top neighbour of (4, 4) but is also a
    // source, and the reverse holds for (4, 4).
    EXPECT_EQ(around, (Cells{{4, 3}, {3, 4}, {5, 4}, {4, 6}, {3, 5}, {5, 5}}));
    // Two sources sharing neighbours list each once, where the first reached it.
    around.clear();
    pool_.getMultipleRoundPos({{4, 4}, {5, 5}}, around, false);
    EXPECT_EQ(around, (Cells{{4, 5}, {4, 3}, {3, 4}, {5, 4}, {5, 6}, {6, 5}}));
}

TEST_F(MatchDataPoolQueriesTest, CoordinateListHelpers) {
    Cells operate{{1, 1}, {2, 2}, {3, 3}, {2, 2}, {4, 4}};
    EXPECT_TRUE(MatchDataPool::isContainCoordinate(operate, 3, 3));
    EXPECT_FALSE(MatchDataPool::isContainCoordinate(operate, CoordinateInt(3, 4)));
    // Each occurrence is removed, here both (2, 2) entries, and the rest keep their order. A cell
    // that is not in the list, such as (9, 9), is ignored.
    MatchDataPool::removeSameCoordinate(operate, {{2, 2}, {4, 4}, {9, 9}});
    EXPECT_EQ(operate, (Cells{{1, 1}, {3, 3}}));
}

TEST_F(MatchDataPoolQueriesTest, CurtainCoversDownAndToTheRightOfItsCell) {
    EXPECT_FALSE(pool_.isUnderCurtain(2, 6));  // no curtain registered
    // Three columns wide and two rows high from its top left cell (2, 6): columns 2 to 4 and rows
    // 6 to 5. A covered cell cannot take part in a match, so the second check below is the exact
    // opposite of the first.
    curtain(2, 6, 3, 2);
    struct Case {
        CoordinateInt cell;
        bool covered;
    };
    const Case cases[] = {
        {{2, 6}, true},  {{4, 6}, true},  {{2, 5}, true},  {{4, 5}, true}, {{5, 6}, false},
        {{1, 6}, false}, {{2, 7}, false}, {{2, 4}, false}, {{3, 5}, true}, {{-1, -1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cell.column << ", " << c.cell.row);
        EXPECT_EQ(pool_.isUnderCurtain(c.cell.column, c.cell.row), c.covered);
        EXPECT_EQ(pool_.isMatchValidAtColumnRow(c.cell.column, c.cell.row), !c.covered);
    }
}

TEST_F(MatchDataPoolQueriesTest, WhichPiecesMayBeSwapped) {
    struct Case {
        const char* name;
        void (*change)(MatchDataPoolQueriesTest&, Pieces&);
        bool swappable;
    };
    const Case cases[] = {
        {"at rest", [](MatchDataPoolQueriesTest&, Pieces&) {}, true},
        {"matching",
         [](MatchDataPoolQueriesTest&, Pieces& p) { p.MatchState = MatchState::MatchState_Matching; }, false},
        {"combining", [](MatchDataPoolQueriesTest&, Pieces& p) { p.BeInCombining = true; }, false},
        {"swapping", [](MatchDataPoolQueriesTest&, Pieces& p) { p.BeInSwapping = true; }, false},
        {"dropping",
         [](MatchDataPoolQueriesTest&, Pieces& p) { p.DropState = DropState::DropState_Dropping; }, false},
        {"move-locked", [](MatchDataPoolQueriesTest&, Pieces& p) { p.increaseDropLock(1); }, false},
        {"swap-locked", [](MatchDataPoolQueriesTest&, Pieces& p) { p.increaseSwapLock(); }, false},
        {"single strike pending",
         [](MatchDataPoolQueriesTest& t, Pieces& p) {
             // This state belongs to the cell rather than to the piece, so the query has to look
             // at the board as well as at the piece.
             t.pool_.increaseStateAtColumnRow(p.Column, p.Row,
                                              ChessBoardStateEnum::ChessBoardState_SingleMatch, 1);
         },
         false},
        {"under a vine",
         [](MatchDataPoolQueriesTest& t, Pieces& p) { t.element(p.Column, p.Row, E::Ele_Vine); }, false},
        {"under an ice cake",
         [](MatchDataPoolQueriesTest& t, Pieces& p) { t.element(p.Column, p.Row, E::Ele_Ice); }, true},
        {"under a curtain", [](MatchDataPoolQueriesTest& t, Pieces& p) { t.curtain(p.Column, p.Row, 1, 1); },
         false},
        {"off the board", [](MatchDataPoolQueriesTest&, Pieces& p) { p.Column = 12; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without a new board the vine would still cover (5, 5) when the ice case expects a
        // swappable piece. The piece is created after this call, so each case starts with one at
        // rest.
        ASSERT_TRUE(pool_.setBoardSize(9, 9).ok());
        Pieces* p = piece(5, 5);
        c.change(*this, *p);
        EXPECT_EQ(pool_.isPiecesCouldSwap(p), c.swappable);
    }
    EXPECT_FALSE(pool_.isPiecesCouldSwap(nullptr));
}

TEST_F(MatchDataPoolQueriesTest, SwapWithAnEmptyTileMovesThePieceAndExchangesTheCells) {
    struct Case {
        const char* name;
        bool pieceA, pieceB;
    };
    const Case cases[] = {
        {"piece A moves", true, false}, {"piece B moves", false, true}, {"no piece", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(pool_.setBoardSize(9, 9).ok());
        Pieces* a = c.pieceA ? piece(1, 1) : nullptr;
        Pieces* b = c.pieceB ? piece(1, 0) : nullptr;
        // The coordinates are the two cells, A at (1, 1) and B at (1, 0), whichever of them holds
        // a piece. Piece A therefore moves down, and piece B moves up.
        MatchSwap swap(a, b, 1, 1, 1, 0);
        swap.swapWithEmptyTile = true;
        pool_.performSwap(swap);
        if (a != nullptr) {
            EXPECT_EQ(pool_.getPiecesWithPos(1, 0), a);
            EXPECT_EQ(pool_.getPiecesWithPos(1, 1), nullptr);
            EXPECT_EQ(CoordinateInt(a->Column, a->Row), CoordinateInt(1, 0));
            EXPECT_TRUE(a->CurrentPos == pool_.pointForColumnRow(1, 0));
        } else if (b != nullptr) {
            EXPECT_EQ(pool_.getPiecesWithPos(1, 1), b);
            EXPECT_EQ(pool_.getPiecesWithPos(1, 0), nullptr);
        }
        if (a != nullptr || b != nullptr) {
            // performSwap also updates the swap object, so posA and posB name the cells after the
            // move. With no piece on either side they stay as they were.
            EXPECT_EQ(swap.posA, CoordinateInt(1, 0));
            EXPECT_EQ(swap.posB, CoordinateInt(1, 1));
        } else {
            EXPECT_EQ(swap.posA, CoordinateInt(1, 1));  // nothing at all happens
            EXPECT_EQ(swap.posB, CoordinateInt(1, 0));
        }
    }
}

TEST_F(MatchDataPoolQueriesTest, SwapOfTwoPiecesExchangesCellsAndPositions) {
    Pieces* a = piece(2, 2);
    Pieces* b = piece(3, 2);
    a->CurrentPos = MatchVec2(10.0f, 10.0f);  // mid-animation positions are exchanged as they are
    b->CurrentPos = MatchVec2(20.0f, 20.0f);
    MatchSwap swap(a, b, 2, 2, 3, 2);
    pool_.performSwap(swap);
    EXPECT_EQ(pool_.getPiecesWithPos(2, 2), b);
    EXPECT_EQ(pool_.getPiecesWithPos(3, 2), a);
    EXPECT_EQ(a->Column, 3);
    EXPECT_EQ(b->Column, 2);
    // The positions are far from any cell point, which proves they are handed over between the
    // pieces and not worked out from the new cells.
    EXPECT_TRUE(a->CurrentPos == MatchVec2(20.0f, 20.0f));
    EXPECT_TRUE(b->CurrentPos == MatchVec2(10.0f, 10.0f));
    EXPECT_EQ(swap.posA, CoordinateInt(3, 2));
    EXPECT_EQ(swap.posB, CoordinateInt(2, 2));

    // This overload takes one piece and a target cell. The old cell must end up empty, and with no
    // partner to exchange positions with, the piece gets the point of its new cell.
    pool_.performSwap(*a, CoordinateInt(3, 5));  // to an empty cell: the point is recomputed
    EXPECT_EQ(pool_.getPiecesWithPos(3, 2), nullptr);
    EXPECT_EQ(pool_.getPiecesWithPos(3, 5), a);
    EXPECT_TRUE(a->CurrentPos == pool_.pointForColumnRow(3, 5));
    pool_.performSwap(*a, CoordinateInt(3, 9));  // off the board: nothing moves
    EXPECT_EQ(pool_.getPiecesWithPos(3, 5), a);
    EXPECT_EQ(a->Row, 5);
}

TEST_F(MatchDataPoolQueriesTest, BearFootprintRunsColumnsLeftToRightAndRowsTopDown) {
    struct Case {
        CoordinateInt pos;
        std::int32_t level;
        bool rotate;
        Cells cells;
    };
    // pos is the top left cell. At level 2 the footprint is two columns by four rows, and rotation
    // turns it into four columns by two rows, eight cells either way. Zero and negative levels
    // cover nothing.
    const Case cases[] = {
        {{1, 7}, 2, false, {{1, 7}, {1, 6}, {1, 5}, {1, 4}, {2, 7}, {2, 6}, {2, 5}, {2, 4}}},
        {{1, 7}, 2, true, {{1, 7}, {1, 6}, {2, 7}, {2, 6}, {3, 7}, {3, 6}, {4, 7}, {4, 6}}},
        {{0, 0}, 0, false, {}},
        {{0, 0}, -2, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.level << (c.rotate ? " rotated" : ""));
        // The leftover cell shows that the output list is replaced even when the result is empty.
        Cells hold{{9, 9}};  // emptied first
        MatchDataPool::getBearBottomIceHoldPosList(c.pos, c.level, c.rotate, hold);
        EXPECT_EQ(hold, c.cells);
    }
}

// The queries of the battle screen, asked with whatever cell was touched.
TEST_F(MatchDataPoolQueriesTest, ScreenQueriesAnswerNoneOnAHoleOrOffTheBoard) {
    element(4, 4, E::Ele_Vine);
    element(2, 2, E::Ele_Hole);
    // The item on the hole makes the case stricter: the queries must answer none because the tile
    // is missing, although something of the asked type was placed there.
    element(2, 2, E::Ele_PiecesCreate, 1);  // a hole's stack may still hold a fixture
    ASSERT_TRUE(pool_.setTotalMoveLine().ok());
    struct Case {
        CoordinateInt cell;
        bool answers;  // a board cell with a tile
    };
    const Case cases[] = {
        {{4, 4}, true},
        {{2, 2}, false},
        {{-1, 0}, false},
        {{9, 0}, false},
        {{0, 9}, false},
        {{0, -1}, false},
        {{INT_MIN, INT_MIN}, false},
        {{INT_MAX, 3}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cell.column << ", " << c.cell.row);
        const auto direction = pool_.getMoveDiretionAtTile(c.cell.column, c.cell.row);
        ItemBase* vine = pool_.getFixedElement(E::Ele_Vine, c.cell.column, c.cell.row);
        // An impossible start value, so that a write by a failed query would show.
        std::int32_t column = -7;
        std::int32_t row = -7;
        const bool target = pool_.findTargetColumnRow(c.cell.column, c.cell.row, column, row);
        if (c.answers) {
            EXPECT_EQ(direction, std::optional<CoordinateInt>(CoordinateInt(0, -1)));
            EXPECT_NE(vine, nullptr);
            EXPECT_TRUE(pool_.isExistFixedElement(E::Ele_Vine, c.cell.column, c.cell.row, 1));
            EXPECT_FALSE(pool_.isExistFixedElement(E::Ele_Vine, c.cell.column, c.cell.row, 2));
            EXPECT_EQ(pool_.getTopOrderElementTypeAtColumnRow(c.cell.column, c.cell.row), E::Ele_Vine);
            EXPECT_TRUE(target);
        } else {
            // No direction is an empty optional here, which keeps "no tile" apart from a direction
            // of (0, 0).
            EXPECT_EQ(direction, std::nullopt);
            EXPECT_EQ(vine, nullptr);
            EXPECT_EQ(pool_.getFixedElement(E::Ele_PiecesCreate, c.cell.column, c.cell.row), nullptr);
            EXPECT_FALSE(pool_.isExistFixedElement(E::Ele_PiecesCreate, c.cell.column, c.cell.row, 0));
            EXPECT_EQ(pool_.getTopOrderElementTypeAtColumnRow(c.cell.column, c.cell.row), E::Ele_None);
            EXPECT_FALSE(target);
            EXPECT_EQ(column, -7);
        }
        // No case places a piece, so null is expected on the valid cell too.
        EXPECT_EQ(pool_.getPiecesWithPos(c.cell.column, c.cell.row), nullptr);
    }
    // Ele_None therefore does not tell a bare tile from a hole or a cell off the board.
    EXPECT_EQ(pool_.getTopOrderElementTypeAtColumnRow(5, 5), E::Ele_None);  // a tile with no top item
}

TEST_F(MatchDataPoolQueriesTest, TransmitterMarksSkipEndsOffTheBoard) {
    transmit(3, 3, 12, -4);
    pool_.setTansmitTagOnTile();
    // The entrance has a tile and lies on the board, but its exit does not, so the pair is skipped
    // as a whole. The build then still succeeds, with (3, 3) acting as an ordinary cell.
    EXPECT_FALSE(pool_.getTileAtColumnRow(3, 3)->ExistTransmitIn);
    EXPECT_TRUE(pool_.setTotalMoveLine().ok());
}

}  // namespace match_data_pool_queries_test
}  // namespace m3
