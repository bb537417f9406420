/*
 * Answers questions about board cells, the match zone, pieces, fences and neighbours, and makes
 * the few changes that go with them. Zone bounds live in the shared globals_: changeFocusPoint and
 * expandMatchZoneToWholeChessbard write them, and the zone tests and neighbour walks read them, so
 * a neighbour list depends on the window in force when it is built. A swap keeps three things in
 * step: the coordinates inside each piece, the grid cells that refer to the pieces, and the two
 * positions in the swap record. Cells may come from outside input, so lookups tolerate coordinates
 * off the board and arithmetic on them is widened where it could overflow.
 */
#include "engine/board/MatchDataPool.h"
#include "engine/board/MatchDefine.h"
#include "engine/board/MatchSwap.h"
#include "engine/core/EngineContext.h"
#include "engine/core/MatchConfig.h"
#include "engine/items/ItemCurtain.h"
#include "engine/items/ItemFence.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace m3 {

namespace {

// The cell one step away, or none when that step leaves the int range (a cell from outside
// input may sit at its very edge).
std::optional<CoordinateInt> stepFrom(std::int32_t column, std::int32_t row, CoordinateInt step) {
    // The sum is formed in 64 bits because a signed overflow in 32 bits would be undefined before
    // the range test could see it. Column INT32_MAX plus a step of 1 gives 2147483648, which fails
    // the test and yields none.
    const std::int64_t c = static_cast<std::int64_t>(column) + step.column;
    const std::int64_t r = static_cast<std::int64_t>(row) + step.row;
    if (c < INT32_MIN || c > INT32_MAX || r < INT32_MIN || r > INT32_MAX) {
        return std::nullopt;
    }
    return CoordinateInt(static_cast<std::int32_t>(c), static_cast<std::int32_t>(r));
}

}  // namespace

// ---- Cell queries of the battle screen ----

std::optional<CoordinateInt> MatchDataPool::getMoveDiretionAtTile(std::int32_t column,
                                                                  std::int32_t row) const {
    // An empty result means there is no tile, which keeps that case apart from whatever direction
    // an existing tile stores.
    const MatchTile* tile = getTileAtColumnRow(column, row);
    if (tile == nullptr) {
        return std::nullopt;
    }
    return tile->TileDirection;
}

ItemBase* MatchDataPool::getFixedElement(MyElement eleType, std::int32_t column, std::int32_t row) const {
    // The battle screen asks with touched cells: a hole answers none like a cell off the board.
    if (!isExistTileAtColumnRow(column, row)) {
        return nullptr;
    }
    const MatchItem* stack = getItemsAtColumnRow(column, row);
    return stack != nullptr ? stack->getFixedTypeItem(eleType) : nullptr;
}

// The level bound is inclusive: an item of level 2 satisfies minLevel 2 but not 3. A hole or a
// missing item gives false even when minLevel is zero or negative, because the null test comes
// first.
bool MatchDataPool::isExistFixedElement(MyElement eleType, std::int32_t column, std::int32_t row,
                                        std::int32_t minLevel) const {
    const ItemBase* item = getFixedElement(eleType, column, row);
    return item != nullptr && item->ItemLevel() >= minLevel;
}

// Ele_None covers three cases alike: no tile, no stack, and a stack without a top item. A caller
// that must tell them apart has to ask isExistTileAtColumnRow itself.
MyElement MatchDataPool::getTopOrderElementTypeAtColumnRow(std::int32_t column, std::int32_t row) const {
    if (!isExistTileAtColumnRow(column, row)) {
        return MyElement::Ele_None;
    }
    const MatchItem* stack = getItemsAtColumnRow(column, row);
    const ItemBase* top = stack != nullptr ? stack->getTopOrderItem() : nullptr;
    return top != nullptr ? top->ElementType() : MyElement::Ele_None;
}

// ---- Cells and zones ----

bool MatchDataPool::isExistTileMatchZone(std::int32_t column, std::int32_t row) const {
    // Stricter than isMatchZoneColumnRow with overlap: the cell must also hold a tile, so a hole
    // inside the zone rectangle fails here and passes there.
    const BoardGlobals& g = *globals_;
    return column >= g.MZ_StartColumn && column <= g.MZ_EndColumn && row >= g.MZ_StartRow &&
           row <= g.MZ_EndRow && isExistTileAtColumnRow(column, row);
}

// The window reaches half the configured size to both sides of the focus, with both edges
// included. With 9 columns the half is 4, so a focus at column 10 covers columns 6 to 14. Nothing
// is clamped to the board here, unlike the bounds changeFocusPoint stores.
bool MatchDataPool::isInFocusWindow(std::int32_t column, std::int32_t row, CoordinateInt focus) const {
    // In 64 bits: the focus cell and the window size come from outside input.
    const std::int64_t halfColumns = config().Cof_ColumnNum / 2;
    const std::int64_t halfRows = config().Cof_RowNum / 2;
    return column >= focus.column - halfColumns && column <= focus.column + halfColumns &&
           row >= focus.row - halfRows && row <= focus.row + halfRows;
}

bool MatchDataPool::isMatchZoneColumnRow(std::int32_t column, std::int32_t row, bool includeOverLap) const {
    // The rectangle test comes first and holds for both modes; includeOverLap only decides whether
    // cells of earlier windows still count.
    const BoardGlobals& g = *globals_;
    if (column < g.MZ_StartColumn || column > g.MZ_EndColumn || row < g.MZ_StartRow || row > g.MZ_EndRow) {
        return false;
    }
    if (includeOverLap) {
        return true;
    }
    // Without the overlap, cells an earlier window already showed are out of play.
    const auto played = std::min<std::size_t>(static_cast<std::size_t>(std::max(currentFocusIndex, 0)),
                                              focusPointWithOverSizeChessboard.size());
    // Only windows before the current one are tested. With currentFocusIndex 2, windows 0 and 1
    // rule a cell out, while window 2 itself does not. The count was limited to the list size
    // above, so an index beyond the list cannot read past its end.
    for (std::size_t i = 0; i < played; ++i) {
        if (isInFocusWindow(column, row, focusPointWithOverSizeChessboard[i])) {
            return false;
        }
    }
    return true;
}

bool MatchDataPool::isInFixedFocusZoneColumnRow(std::int32_t column, std::int32_t row,
                                                std::int32_t focusIndex) const {
    // The sign is tested before the cast, since a negative index turned into size_t would become a
    // huge number.
    if (focusIndex < 0 || static_cast<std::size_t>(focusIndex) >= focusPointWithOverSizeChessboard.size()) {
        return false;
    }
    return isInFocusWindow(column, row,
                           focusPointWithOverSizeChessboard[static_cast<std::size_t>(focusIndex)]);
}

// Makes one stored focus point current and derives the zone bounds from it. An index outside the
// list changes nothing, so the old index and the old zone stay together.
void MatchDataPool::changeFocusPoint(std::int32_t focusIndex) {
    if (focusIndex < 0 || static_cast<std::size_t>(focusIndex) >= focusPointWithOverSizeChessboard.size()) {
        return;
    }
    currentFocusIndex = focusIndex;
    // The window is cut at the board edge, not shifted inward. With 9 columns, a focus at column 2
    // and S_StartColumn 0, the start is max(-2, 0) = 0 and the end is at most 6, so the zone is 7
    // columns wide.
    const CoordinateInt focus = focusPointWithOverSizeChessboard[static_cast<std::size_t>(focusIndex)];
    const std::int64_t halfColumns = config().Cof_ColumnNum / 2;
    const std::int64_t halfRows = config().Cof_RowNum / 2;
    BoardGlobals& g = *globals_;
    // Each bound is clamped on its own side only, as the zone rules have it.
    g.MZ_StartColumn =
        static_cast<std::int32_t>(std::max<std::int64_t>(focus.column - halfColumns, g.S_StartColumn));
    g.MZ_EndColumn =
        static_cast<std::int32_t>(std::min<std::int64_t>(focus.column + halfColumns, g.S_EndColumn));
    g.MZ_StartRow = static_cast<std::int32_t>(std::max<std::int64_t>(focus.row - halfRows, g.S_StartRow));
    g.MZ_EndRow = static_cast<std::int32_t>(std::min<std::int64_t>(focus.row + halfRows, g.S_EndRow));
}

// Only the bounds change. currentFocusIndex stays, so isMatchZoneColumnRow without overlap still
// excludes the cells of earlier windows after this call.
void MatchDataPool::expandMatchZoneToWholeChessbard() {
    BoardGlobals& g = *globals_;
    g.MZ_StartColumn = g.S_StartColumn;
    g.MZ_EndColumn = g.S_EndColumn;
    g.MZ_StartRow = g.S_StartRow;
    g.MZ_EndRow = g.S_EndRow;
}

// The order of calls matters: a point's place in the list is the index changeFocusPoint takes, and
// it decides which windows count as earlier. Repeated points are kept as separate entries.
bool MatchDataPool::addFocusPointInOverSizeChessboard(std::int32_t column, std::int32_t row) {
    if (!isValidColumnRow(column, row)) {
        return false;
    }
    focusPointWithOverSizeChessboard.emplace_back(column, row);
    return true;
}

MatchVec2 MatchDataPool::pointForColumnRow(std::int32_t column, std::int32_t row) const {
    // Single precision, in this order of evaluation, so every platform lands on the same point.
    const float w = config().Cof_TileWidth;
    const float h = config().Cof_TileHeight;
    const float columns = static_cast<float>(globals_->TotalNumColumns);
    const float rows = static_cast<float>(globals_->TotalNumRows);
    // Half the board width to the left of the centre is the board's left edge, and the extra half
    // tile moves from a cell's edge to its middle. With 9 columns of width 70, column 4 gives -315
    // + 280 + 35 = 0, exactly CenterPos.X.
    const float x = (CenterPos.X() + (w * columns) * -0.5f) + (w * static_cast<float>(column) + w * 0.5f);
    const float y = (CenterPos.Y() + (h * rows) * -0.5f) + (h * static_cast<float>(row) + h * 0.5f);
    return MatchVec2(x, y);
}

std::int32_t MatchDataPool::getEncodeColumnRow(std::int32_t column, std::int32_t row) const {
    // Wraps like the 32-bit arithmetic it stands for instead of overflowing (cells off the board).
    const std::uint32_t encoded =
        static_cast<std::uint32_t>(column) * static_cast<std::uint32_t>(globals_->TotalNumRows) +
        static_cast<std::uint32_t>(row);
    return static_cast<std::int32_t>(encoded);
}

// Reverses getEncodeColumnRow for cells on the board. With 9 rows, column 3 and row 4 encode to 3
// * 9 + 4 = 31, and 31 / 9 = 3, 31 % 9 = 4. The row must lie below the row count, or it spills
// into the next column. The result depends on TotalNumRows, so a code is valid only while that
// count stays the same.
void MatchDataPool::getDecodeColumnRow(std::int32_t encode, std::int32_t& column, std::int32_t& row) const {
    const std::int32_t rows = globals_->TotalNumRows;
    // Guards the division below; both outputs become -1 when there are no rows to divide by.
    if (rows <= 0) {
        column = -1;
        row = -1;
        return;
    }
    column = encode / rows;
    row = encode % rows;
}

bool MatchDataPool::isUnderCurtainIn(const std::vector<BlockRef<BlockBase>>& curtains, std::int32_t column,
                                     std::int32_t row) {
    for (const auto& ref : curtains) {
        const BlockBase* block = ref.get();
        // Both type tags must match before the downcasts, because static_cast checks nothing at
        // run time. Null entries and other blocks are passed over, so a mixed list is fine.
        if (block == nullptr || block->BlockType != BlockTypeEnum::Block_Item ||
            static_cast<const ItemBase*>(block)->ItemType != ItemTypeEnum::ItemType_Curtain) {
            continue;
        }
        const auto* curtain = static_cast<const ItemCurtain*>(block);
        // A curtain hangs down and to the right from its cell.
        const std::int64_t lastColumn = static_cast<std::int64_t>(curtain->Column) + curtain->Width - 1;
        // Rows grow upward, so the curtain's own row is its highest one. At column 2, row 5, width
        // 3 and height 2 it covers columns 2 to 4 and rows 4 to 5.
        const std::int64_t firstRow = static_cast<std::int64_t>(curtain->Row) - curtain->Height + 1;
        if (column >= curtain->Column && column <= lastColumn && row >= firstRow && row <= curtain->Row) {
            return true;
        }
    }
    return false;
}

// ---- Pieces and swaps ----

bool MatchDataPool::isPiecesCouldSwap(const Pieces* pieces) const {
    // The null test must stay first, since every later condition reads the piece. The piece has to
    // be idle in all respects: not matching, combining, swapping or dropping, without a move or
    // swap lock, and not on a cell marked for a single match.
    if (pieces == nullptr || pieces->MatchState != MatchState::MatchState_None || pieces->BeInCombining ||
        pieces->BeInSwapping || pieces->DropState != DropState::DropState_None || pieces->isMoveLocked() ||
        pieces->isSwapLocked() ||
        getExistStateAtColumnRow(pieces->Column, pieces->Row,
                                 ChessBoardStateEnum::ChessBoardState_SingleMatch)) {
        return false;
    }
    const MatchItem* stack = getItemsAtColumnRow(pieces->Column, pieces->Row);
    if (stack == nullptr) {
        return false;  // a piece off the board cannot be swapped
    }
    return !stack->isHaveForbidPiecesSwap() && !isUnderCurtain(pieces->Column, pieces->Row);
}

bool MatchDataPool::checkTwoPosAdjacent(std::int32_t columnA, std::int32_t rowA, std::int32_t columnB,
                                        std::int32_t rowB) {
    // A sum of exactly 1 means one step along one axis. The same cell gives 0 and a diagonal
    // neighbour gives 2, so both are refused. The differences are taken in 64 bits because two far
    // apart int cells would overflow.
    const std::int64_t distance = std::llabs(static_cast<std::int64_t>(columnA) - columnB) +
                                  std::llabs(static_cast<std::int64_t>(rowA) - rowB);
    return distance == 1;
}

bool MatchDataPool::checkTwoPosAdjacent(CoordinateInt a, CoordinateInt b) {
    return checkTwoPosAdjacent(a.column, a.row, b.column, b.row);
}

// Gives the direction from a towards b, where a larger row means Top. The cells need only share a
// column or row, not touch: (2,1) to (2,5) is Top. Equal cells and cells off both axes give
// Direction_None.
DirectionTypeEnum MatchDataPool::getDirectionWithTwoPos(CoordinateInt a, CoordinateInt b) {
    if (a.column == b.column) {
        if (b.row > a.row) return DirectionTypeEnum::Direction_Top;
        if (b.row < a.row) return DirectionTypeEnum::Direction_Down;
    } else if (a.row == b.row) {
        if (b.column > a.column) return DirectionTypeEnum::Direction_Right;
        if (b.column < a.column) return DirectionTypeEnum::Direction_Left;
    }
    return DirectionTypeEnum::Direction_None;
}

// Exchanges cell and screen position of two pieces and then updates the grid from their new
// coordinates. Because the grid is written from Column and Row, those must be exchanged first.
void MatchDataPool::performSwap(Pieces& piecesA, Pieces& piecesB) {
    if (&piecesA == &piecesB) {
        return;
    }
    const std::int32_t columnA = piecesA.Column;
    const std::int32_t rowA = piecesA.Row;
    const MatchVec2 posA = piecesA.CurrentPos;
    piecesA.Column = piecesB.Column;
    piecesA.Row = piecesB.Row;
    piecesA.CurrentPos = piecesB.CurrentPos;
    piecesB.Column = columnA;
    piecesB.Row = rowA;
    piecesB.CurrentPos = posA;
    // Each grid cell takes its new piece; a cell off the board is simply not written.
    if (PiecesRef* cell = _chessBoard.at(piecesA.Column, piecesA.Row);
        cell && isValidColumnRow(piecesA.Column, piecesA.Row)) {
        *cell = PiecesRef(&piecesA);
    }
    if (PiecesRef* cell = _chessBoard.at(piecesB.Column, piecesB.Row);
        cell && isValidColumnRow(piecesB.Column, piecesB.Row)) {
        *cell = PiecesRef(&piecesB);
    }
}

void MatchDataPool::performSwap(Pieces& piecesA, CoordinateInt posB) {
    if (!isValidColumnRow(posB.column, posB.row)) {
        return;
    }
    // An occupied target turns into an exchange of two pieces. If the occupant is piecesA itself,
    // that overload returns at once and nothing moves.
    if (Pieces* occupant = getPiecesWithPos(posB.column, posB.row)) {
        performSwap(piecesA, *occupant);
        return;
    }
    // The old cell is cleared only while the grid still shows this piece there; otherwise another
    // piece that has since taken the cell would be wiped out.
    if (getPiecesWithPos(piecesA.Column, piecesA.Row) == &piecesA) {
        _chessBoard.at(piecesA.Column, piecesA.Row)->reset();
    }
    piecesA.Column = posB.column;
    piecesA.Row = posB.row;
    // There is no partner whose position could be taken over, so the screen position is computed
    // from the target cell.
    piecesA.CurrentPos = pointForColumnRow(posB.column, posB.row);
    *_chessBoard.at(posB.column, posB.row) = PiecesRef(&piecesA);
}

void MatchDataPool::performSwap(MatchSwap& swap) {
    if (swap.swapWithEmptyTile) {
        // In a swap with an empty tile one side has no piece, so whichever piece is present moves
        // to the other side's cell. PiecesA is tried first.
        if (Pieces* a = swap.PiecesA.get()) {
            performSwap(*a, swap.posB);
        } else if (Pieces* b = swap.PiecesB.get()) {
            performSwap(*b, swap.posA);
        } else {
            return;  // neither piece: nothing at all, the cells stay as named
        }
    } else {
        Pieces* a = swap.PiecesA.get();
        Pieces* b = swap.PiecesB.get();
        if (a == nullptr || b == nullptr) {
            return;  // a piece gone since the swap began: nothing to exchange
        }
        performSwap(*a, *b);
    }
    // Flips the positions in the record so that they follow the pieces. Running the same swap a
    // second time therefore aims at the cells the pieces came from.
    performSwap(swap.posA, swap.posB);
}

void MatchDataPool::performSwap(CoordinateInt& posA, CoordinateInt& posB) {
    std::swap(posA, posB);
}

// ---- Fences and neighbours ----

ItemFence* MatchDataPool::getItemFence(std::int32_t column, std::int32_t row, CoordinateInt direction) const {
    // Fences are layerless items; most cells have none, and this is asked for every cell.
    if (const MatchItem* stack = getItemsAtColumnRow(column, row);
        stack != nullptr && !stack->otherOrderItemList.empty()) {
        // A fence between two cells may be stored on either of them, so the cell's own stack is
        // asked first and the neighbour only if that finds nothing. For the Top side of (3,4), the
        // second question is whether (3,5) has a fence on its Bottom side.
        if (ItemBase* own = stack->getItemFence(direction)) {
            return static_cast<ItemFence*>(own);
        }
    }
    // The same fence seen from the neighbour: its side facing this cell.
    CoordinateInt facing;
    if (direction == MatchDefine::CoorDirection_Top) {
        facing = MatchDefine::CoorDirection_Bottom;
    } else if (direction == MatchDefine::CoorDirection_Left) {
        facing = MatchDefine::CoorDirection_Right;
    } else if (direction == MatchDefine::CoorDirection_Right) {
        facing = MatchDefine::CoorDirection_Left;
    } else if (direction == MatchDefine::CoorDirection_Bottom) {
        facing = MatchDefine::CoorDirection_Top;
    } else {
        // Only the four straight directions have an opposite side to look for in a neighbour.
        return nullptr;
    }
    const std::optional<CoordinateInt> next = stepFrom(column, row, direction);
    const MatchItem* neighbour = next ? getItemsAtColumnRow(next->column, next->row) : nullptr;
    if (neighbour == nullptr || neighbour->otherOrderItemList.empty()) {
        return nullptr;
    }
    return static_cast<ItemFence*>(neighbour->getItemFence(facing));
}

bool MatchDataPool::checkItemFenceExist(std::int32_t column, std::int32_t row,
                                        CoordinateInt direction) const {
    return getItemFence(column, row, direction) != nullptr;
}

void MatchDataPool::appendNeighbour(CoordinateInt pos, CoordinateInt direction,
                                    std::vector<CoordinateInt>& list, bool checkFenceBlock) const {
    const std::optional<CoordinateInt> step = stepFrom(pos.column, pos.row, direction);
    // The zone test runs with overlap, so cells of earlier windows are still listed. It looks at
    // the rectangle only: a hole inside the zone is appended too, and callers that need a tile
    // must check for it.
    if (!step || !isMatchZoneColumnRow(step->column, step->row, true)) {
        return;
    }
    const CoordinateInt next = *step;
    // A fence blocks only when both the pool's FenceBreakMatch and the caller's flag are on. The
    // two flags are tested first, which spares the fence lookup when either is off.
    if (FenceBreakMatch && checkFenceBlock && checkItemFenceExist(pos.column, pos.row, direction)) {
        return;
    }
    list.push_back(next);
}

// Appends to the list without clearing it, and does not look for duplicates; getMultipleRoundPos
// is the variant that does.
void MatchDataPool::getSingleRoundPos(CoordinateInt pos, std::vector<CoordinateInt>& list,
                                      bool checkFenceBlock) const {
    for (const CoordinateInt& direction : MatchDefine::FourCoorDirectionList) {
        appendNeighbour(pos, direction, list, checkFenceBlock);
    }
}

void MatchDataPool::getSingleTopDownPos(CoordinateInt pos, std::vector<CoordinateInt>& list,
                                        bool checkFenceBlock) const {
    appendNeighbour(pos, MatchDefine::CoorDirection_Top, list, checkFenceBlock);
    appendNeighbour(pos, MatchDefine::CoorDirection_Bottom, list, checkFenceBlock);
}

void MatchDataPool::getSingleLeftRightPos(CoordinateInt pos, std::vector<CoordinateInt>& list,
                                          bool checkFenceBlock) const {
    appendNeighbour(pos, MatchDefine::CoorDirection_Left, list, checkFenceBlock);
    appendNeighbour(pos, MatchDefine::CoorDirection_Right, list, checkFenceBlock);
}

// Collects the cells around a whole group, each added once and none from the group itself. For the
// group (2,2) and (3,2), the neighbour (3,2) of the first cell is dropped as a member. Entries
// already in getPosList on entry are kept and also count as duplicates.
void MatchDataPool::getMultipleRoundPos(const std::vector<CoordinateInt>& fixedPosList,
                                        std::vector<CoordinateInt>& getPosList, bool checkFenceBlock) const {
    // Each neighbour goes on the list at once and comes off again when it was there already:
    // the four of one cell differ, so this keeps the order of a walk over them.
    for (const CoordinateInt& pos : fixedPosList) {
        for (const CoordinateInt& direction : MatchDefine::FourCoorDirectionList) {
            const std::size_t before = getPosList.size();
            appendNeighbour(pos, direction, getPosList, checkFenceBlock);
            // An unchanged size is the only sign that appendNeighbour refused the cell; without
            // this check, back() would return an older entry and it could be popped.
            if (getPosList.size() == before) {
                continue;
            }
            const CoordinateInt cell = getPosList.back();
            // Taken after the append, since growing the vector may invalidate earlier iterators.
            // It marks the new entry, so the search stops just before it and cannot find the cell
            // itself.
            const auto listed = getPosList.begin() + static_cast<std::ptrdiff_t>(before);
            if (isContainCoordinate(fixedPosList, cell) ||
                std::find(getPosList.begin(), listed, cell) != listed) {
                getPosList.pop_back();
            }
        }
    }
}

bool MatchDataPool::isContainCoordinate(const std::vector<CoordinateInt>& list, CoordinateInt pos) {
    return std::find(list.begin(), list.end(), pos) != list.end();
}

bool MatchDataPool::isContainCoordinate(const std::vector<CoordinateInt>& list, std::int32_t column,
                                        std::int32_t row) {
    return isContainCoordinate(list, CoordinateInt(column, row));
}

void MatchDataPool::removeSameCoordinate(std::vector<CoordinateInt>& operateList,
                                         const std::vector<CoordinateInt>& mirrorList) {
    // Removes every occurrence of a mirrored cell and keeps the rest in order. Each element costs
    // a linear search of mirrorList, which suits short lists.
    operateList.erase(
        std::remove_if(operateList.begin(), operateList.end(),
                       [&](const CoordinateInt& cell) { return isContainCoordinate(mirrorList, cell); }),
        operateList.end());
}

// Fills the list with a rectangle twice as high as it is wide, or twice as wide as high when
// rotated. Level 2 at (5,8) covers columns 5 to 6 and rows 8 down to 5; rotated, columns 5 to 8
// and rows 8 to 7. Old contents are dropped even when the level is refused. Cells are not checked
// against the board, so the caller has to do that.
void MatchDataPool::getBearBottomIceHoldPosList(CoordinateInt pos, std::int32_t level, bool rotate,
                                                std::vector<CoordinateInt>& holdPosList) {
    holdPosList.clear();
    // A bear larger than any board covers no board at all; refuse it before the sizes overflow.
    if (level < 1 || level > kMaxBoardSide) {
        return;
    }
    std::int32_t width = level;
    std::int32_t height = 2 * level;
    if (rotate) {
        std::swap(width, height);
    }
    // The limits are moved by the size instead of the position, so the check itself cannot
    // overflow.
    if (pos.column > INT32_MAX - width || pos.row < INT32_MIN + height) {
        return;  // the cells cannot even be named
    }
    // Cells come out column by column, each from the top row downward, starting with pos itself.
    for (std::int32_t i = 0; i < width; ++i) {
        for (std::int32_t j = 0; j < height; ++j) {
            holdPosList.emplace_back(pos.column + i, pos.row - j);
        }
    }
}

}  // namespace m3
