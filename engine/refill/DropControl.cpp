/*
 * Moves pieces down the board: straight, diagonally round a blocker, or through a transmitter
 * pair. A piece takes its destination cell on the board as its fall starts, and its drawn position
 * catches up over later updates. An unlocked update first advances the running falls, then starts
 * new ones, then announces those it started. An ordinary fall is tracked in normalDropList and a
 * transmitted one by its exit until the transfer ends, so a piece is advanced by one of them and
 * not by both. Stopped pieces must leave the list before new falls are looked for.
 */
#include "engine/refill/DropControl.h"

#include "engine/blocks/BlockBase.h"
#include "engine/blocks/ItemBase.h"
#include "engine/board/MatchDataPool.h"
#include "engine/board/MatchItem.h"
#include "engine/core/EngineContext.h"
#include "engine/core/EngineMessages.h"
#include "engine/core/MatchConfig.h"
#include "engine/core/MsgDispatch.h"
#include "engine/core/ObjectCache.h"
#include "engine/items/ItemPiecesCreate.h"
#include "engine/items/ItemTransmit.h"
#include "engine/refill/DropControlHost.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>

namespace m3 {

namespace {

// Passed to checkItemFenceExist to ask about the edge between a cell and the one under it; rows
// grow upward, so down is -1.
constexpr CoordinateInt kDown{0, -1};

bool isMatching(const Pieces& pieces) {
    return pieces.MatchState != MatchState::MatchState_None;
}
bool isDropping(const BlockBase& block) {
    return block.DropState == DropState::DropState_Dropping;
}
bool isFallingAs(const Pieces* pieces, DropType type) {
    return pieces != nullptr && isDropping(*pieces) && pieces->DropType == type;
}

// The block type is tested before the element code, so the cast is reached only by an item whose
// code matches the wanted end of a transmitter. Null and anything else give null.
ItemTransmit* asTransmit(BlockBase* block, ItemTransmitTypeEnum type) {
    if (block == nullptr || block->BlockType != BlockTypeEnum::Block_Item) {
        return nullptr;
    }
    const MyElement code = type == ItemTransmitTypeEnum::TransmitType_In ? MyElement::Ele_Transmit_In
                                                                         : MyElement::Ele_Transmit_Out;
    return block->ElementType() == code ? static_cast<ItemTransmit*>(block) : nullptr;
}

// Compares pointers with what the refs hold, so it has to run before the block is deleted. A block
// that is not listed leaves the list unchanged, and a second entry for the same block would stay.
void removeFirst(std::vector<BlockRef<BlockBase>>& list, const BlockBase* block) {
    const auto it = std::find_if(list.begin(), list.end(),
                                 [block](const BlockRef<BlockBase>& ref) { return ref.get() == block; });
    if (it != list.end()) {
        list.erase(it);
    }
}

}  // namespace

DropControl::DropControl(MatchDataPool& level, DropControlHost* host) : DropControlBase(level, host) {
    DropVersionCode = 1;
}

DropControl::~DropControl() = default;

void DropControl::initData() {
    const BoardGlobals& g = _level.boardGlobals();
    _needSlantDrop.assign(g.TotalNumColumns, g.TotalNumRows);
    // A flag of 1 lets a cell take a slant drop; checkSlantDrop sets 0 to bar a cell for the rest
    // of one checkPiecesDrop pass.
    _needSlantDrop.fillRange(0, g.TotalNumColumns - 1, 0, g.TotalNumRows - 1, 1);
    slantFlagsCleared_ = false;
    // Forgets the last settled board, so the first check after a reset scans the window instead of
    // returning early.
    settledMemo_.valid = false;
    normalDropList.clear();
    newCreateNeedDropList.clear();
    DropControlBase::initData();
    // Every list holds at most a few entries per cell: sized now, play does not allocate for them.
    const auto cells = static_cast<std::size_t>(std::max(0, g.TotalNumColumns)) *
                       static_cast<std::size_t>(std::max(0, g.TotalNumRows));
    normalDropList.reserve(cells);
    newCreateNeedDropList.reserve(cells * 2);
    movedBuffer_.reserve(cells * 2);
    startedBuffer_.reserve(cells * 2);
    createBuffer_.reserve(cells);
}

// ---- Frame ----

void DropControl::update(float dTime) {
    if (_level.isGlobalDropLocked()) {
        return;  // falling pieces stop where they are until the lock is released
    }
    // Running falls advance before new ones start. A piece that lands here is off normalDropList
    // by the time checkPiecesDrop may start it again, so it is not listed twice and moved twice
    // per update.
    updatePiecesDrop(dTime);
    if (DropControlHost* host = dropControlHost()) {
        host->checkCollect();
    }
    checkPiecesDrop();
    if (!newCreateNeedDropList.empty()) {
        startedBuffer_.clear();
        for (const PiecesRef& ref : newCreateNeedDropList) {
            if (Pieces* pieces = ref.get()) {
                startedBuffer_.push_back(pieces);
            }
        }
        // Emptied before the message goes out, so a fall started while the message is being
        // handled stays listed for the next update instead of being wiped.
        newCreateNeedDropList.clear();
        if (!startedBuffer_.empty()) {
            postPiecesDrop(startedBuffer_);
        }
    }
}

bool DropControl::handleComplete() {
    // A landing restarts the wait, so the board is not complete until the delay has run down after
    // the last one.
    if (_level.isGlobalDropLocked() || moveOverWaitTime > 0.001f) {
        return false;
    }
    // Only piecesIntoDropping makes a piece fall, and it lists the piece here or with its
    // transmitter exit; a piece leaves the lists only once it has stopped. So the falling pieces
    // on the board are all in these two places.
    const auto fallingOnBoard = [this](const Pieces* pieces) {
        // The board must still name this piece at its own cell. One that was taken off the board
        // does not hold completion back, even if its state still says it is falling.
        return pieces != nullptr && isDropping(*pieces) &&
               _level.getPiecesWithPos(pieces->Column, pieces->Row) == pieces;
    };
    for (const PiecesRef& ref : normalDropList) {
        if (fallingOnBoard(ref.get())) {
            return false;
        }
    }
    if (const auto* exits = _level.getElementList(MyElement::Ele_Transmit_Out)) {
        for (const BlockRef<BlockBase>& ref : *exits) {
            const ItemTransmit* exit = asTransmit(ref.get(), ItemTransmitTypeEnum::TransmitType_Out);
            if (exit != nullptr && exit->IsTransmiting && fallingOnBoard(exit->TransmitingPieces.get())) {
                return false;
            }
        }
    }
    return true;
}

// Marks a piece as falling and settles who advances it. The three methods here that start falls
// move the piece to its destination cell first, because later steps aim at its Column and Row and
// the follow test reads the row beneath. The new fall is also queued for the message that update
// posts.
void DropControl::piecesIntoDropping(Pieces& pieces, DropType dropType, bool transDrop,
                                     bool checkFollowBefore) {
    const MatchConfig& config = _level.config();
    switch (dropType) {
        case DropType::DropType_Vertical:
            pieces.SpeedX = 0.0f;
            if (transDrop) {
                // Not added to normalDropList: the exit's TransmitingPieces carries this fall, and
                // a second entry would advance it twice per update.
                pieces.SpeedY = -config.Cof_TransDropSpeedStart;
            } else {
                pieces.SpeedY = -config.Cof_VerticalDropSpeedStart;
                normalDropList.emplace_back(&pieces);
            }
            break;
        case DropType::DropType_SlantLeft:
        case DropType::DropType_SlantRight:
            pieces.SpeedX = 0.0f;
            pieces.SpeedY = 0.0f;
            normalDropList.emplace_back(&pieces);
            break;
        default: return;  // nothing would ever move or land it
    }
    pieces.DropState = DropState::DropState_Dropping;
    pieces.DropType = dropType;
    newCreateNeedDropList.emplace_back(&pieces);
    if (checkFollowBefore && pieces.Row >= 2) {
        // A new spawn joins the falling column one tile above the piece under it.
        const Pieces* below = _level.getPiecesWithPos(pieces.Column, pieces.Row - 1);
        if (isFallingAs(below, DropType::DropType_Vertical)) {
            // With the piece below drawn at height 300 and a tile height of 80, the new one starts
            // at 380 with the same speed, so the column begins without a gap or an overlap.
            pieces.SpeedY = below->SpeedY;
            pieces.CurrentPos = below->CurrentPos + MatchVec2(0.0f, config.Cof_TileHeight);
        }
    }
}

// ---- Movement ----

void DropControl::updatePiecesDrop(float dTime) {
    // Lowered before any piece moves, so a landing later in this same step still gets the full
    // delay.
    if (moveOverWaitTime > 0.0001f) {
        moveOverWaitTime -= dTime;
    }
    movedBuffer_.clear();
    const float tileHeight = _level.config().Cof_TileHeight;

    // 1. Pieces passing a transmitter: the real piece falls the last tile into the exit while its
    // copy sinks as far below the entrance.
    if (const auto* exits = _level.getElementList(MyElement::Ele_Transmit_Out)) {
        for (const BlockRef<BlockBase>& ref : *exits) {
            ItemTransmit* exit = asTransmit(ref.get(), ItemTransmitTypeEnum::TransmitType_Out);
            if (exit == nullptr || !exit->IsTransmiting) {
                continue;
            }
            Pieces* pieces = exit->TransmitingPieces.get();
            if (pieces == nullptr) {
                continue;  // gone: checkTransmitEnd ends the transfer
            }
            updateFixedPiecesDrop(*pieces, dTime);
            const ItemTransmit* entrance = entranceOf(*exit);
            Pieces* copy = entrance != nullptr ? entrance->TransmitingPieces.get() : nullptr;
            if (copy != nullptr) {
                const MatchVec2 exitCentre = _level.pointForColumnRow(exit->Column, exit->Row);
                const MatchVec2 entranceCentre = _level.pointForColumnRow(entrance->Column, entrance->Row);
                // The copy sinks by the distance the real piece has fallen. With a tile height of
                // 80, a piece 80 above the exit centre puts the copy on the entrance centre; at 30
                // above, the copy is 50 below the entrance centre.
                copy->CurrentPos =
                    entranceCentre - MatchVec2(0.0f, tileHeight - (pieces->CurrentPos.Y() - exitCentre.Y()));
                copy->SpeedY = pieces->SpeedY;
            }
            // A matching piece has just had its fall ended by updateFixedPiecesDrop, so neither it
            // nor its copy is reported as moved.
            if (!isMatching(*pieces)) {
                if (copy != nullptr) {
                    movedBuffer_.push_back(copy);
                }
                movedBuffer_.push_back(pieces);
            }
        }
    }

    // 2. The ordinary falls (those listed when the step began).
    const std::size_t count = normalDropList.size();
    for (std::size_t i = 0; i < count; ++i) {
        Pieces* pieces = normalDropList[i].get();
        if (pieces == nullptr) {
            continue;
        }
        updateFixedPiecesDrop(*pieces, dTime);
        if (!isMatching(*pieces)) {
            movedBuffer_.push_back(pieces);
        }
    }
    if (!movedBuffer_.empty()) {
        postPiecesDrop(movedBuffer_);
    }

    // Run after the ordinary falls, so that a piece handed over to normalDropList is not advanced
    // a second time in this step, and before the sweep below, which then sees the complete list.
    checkTransmitEnd();

    // 3. The pieces that stopped leave the list.
    std::size_t kept = 0;
    // Compacts in place and keeps the order: with A, B, C listed and B stopped, C moves to slot 1
    // and the list is cut to 2. Refs that give null are dropped on the way.
    for (std::size_t i = 0; i < normalDropList.size(); ++i) {
        Pieces* pieces = normalDropList[i].get();
        if (pieces == nullptr) {
            continue;
        }
        if (!isDropping(*pieces)) {
            // Landing and matching change only DropState; the fall type and the speeds of a listed
            // piece are cleared here, once it has stopped.
            pieces->DropType = DropType::DropType_None;
            pieces->SpeedX = 0.0f;
            pieces->SpeedY = 0.0f;
            continue;
        }
        if (kept != i) {
            normalDropList[kept] = normalDropList[i];
        }
        ++kept;
    }
    normalDropList.resize(kept);
}

// Advances one fall by a single step: set the speed, move towards the centre of the owned cell,
// then on arrival either pass on to the cell below or land. SpeedX and SpeedY are distances added
// once per call, not rates. A piece that is not falling is left alone.
void DropControl::updateFixedPiecesDrop(Pieces& pieces, float dTime) {
    if (isMatching(pieces)) {
        if (isDropping(pieces)) {
            pieces.DropState = DropState::DropState_None;  // a match ends the fall at once
        }
        return;
    }
    if (!isDropping(pieces)) {
        return;
    }
    const MatchConfig& config = _level.config();
    switch (pieces.DropType) {
        case DropType::DropType_Vertical:
            pieces.SpeedX = 0.0f;
            // SpeedY is negative while falling. With a limit of 12, a speed of -11.9 and a gain of
            // 0.3, the sum of -12.2 is brought back to -12.
            if (pieces.SpeedY > -config.Cof_VerticalDropMaxSpeed) {
                pieces.SpeedY -= config.Cof_VerticalDropSpeedUp * dTime;
                pieces.SpeedY = std::max(pieces.SpeedY, -config.Cof_VerticalDropMaxSpeed);
            }
            break;
        case DropType::DropType_SlantRight:
            // The vertical part is scaled by the tile's shape, so the path follows the diagonal
            // between two cell centres. With a slant speed of 300, a dTime of 0.02 and tiles 60
            // wide and 80 high, the step is 6 sideways and 8 down.
            pieces.SpeedX = config.Cof_SlantDropSpeed * dTime;
            pieces.SpeedY = -pieces.SpeedX * config.Cof_TileHeight / config.Cof_TileWidth;
            break;
        case DropType::DropType_SlantLeft:
            pieces.SpeedX = -config.Cof_SlantDropSpeed * dTime;
            pieces.SpeedY = pieces.SpeedX * config.Cof_TileHeight / config.Cof_TileWidth;
            break;
        default: break;
    }

    // This is the cell the piece holds now, not the bottom of its fall. A long fall is a chain of
    // one-cell targets, and one call passes on by at most one cell.
    const MatchVec2 target = _level.pointForColumnRow(pieces.Column, pieces.Row);
    const float a = target.X();
    const float b = target.Y();
    float x = pieces.CurrentPos.X();
    float y = pieces.CurrentPos.Y();
    bool xArrived = false;
    if (a > x) {
        x += pieces.SpeedX;
        xArrived = x >= a;
    } else if (a < x) {
        x += pieces.SpeedX;
        xArrived = x <= a;
    }
    // A piece already at or below its target height counts as arrived. Otherwise it arrives when
    // either axis reaches the target, so a slant that completes its sideways part does not wait
    // for the last of its height.
    bool arrived = true;
    if (y > b) {
        y += pieces.SpeedY;
        arrived = xArrived || y <= b;
    }

    const bool vertical = pieces.DropType == DropType::DropType_Vertical;
    if (!arrived) {
        pieces.CurrentPos = MatchVec2(x, y);
        if (vertical) {
            fixedVecticalDropPosAndSpeed(pieces);
        }
        return;
    }
    switch (pieces.DropType) {
        case DropType::DropType_SlantLeft:
        case DropType::DropType_SlantRight:
            if (isNeedFillColumnRow(pieces.Column, pieces.Row - 1)) {
                // On straight down from the slant's speed, snapped to the column; no fence test.
                movePiecesOnBoard(pieces, pieces.Column, pieces.Row - 1);
                // The type must change before the spacing call, which ignores anything but a
                // vertical fall. SpeedY is kept from the slant, and y keeps its overshoot, so the
                // piece runs on without a jerk.
                pieces.DropType = DropType::DropType_Vertical;
                pieces.CurrentPos = MatchVec2(a, y);
                fixedVecticalDropPosAndSpeed(pieces);
            } else {
                landPieces(pieces, target);
            }
            break;
        case DropType::DropType_Vertical:
            if (isNeedFillColumnRow(pieces.Column, pieces.Row - 1) &&
                !(_level.ExistFenceThisRound &&
                  _level.checkItemFenceExist(pieces.Column, pieces.Row, kDown))) {
                // The board cell moves down by one while the drawn height stays where the step
                // left it, past the old centre. The next call aims at the new cell, so the piece
                // does not pause between cells.
                movePiecesOnBoard(pieces, pieces.Column, pieces.Row - 1);
                pieces.CurrentPos = MatchVec2(x, y);
                fixedVecticalDropPosAndSpeed(pieces);
            } else {
                landPieces(pieces, target);
            }
            break;
        default: pieces.CurrentPos = MatchVec2(x, y); break;
    }
}

// Ends the fall by clearing DropState and snapping to the cell centre. DropType is left set,
// because the spacing call below still needs it; the sweep in updatePiecesDrop clears it for
// listed pieces.
void DropControl::landPieces(Pieces& pieces, MatchVec2 target) {
    pieces.DropState = DropState::DropState_None;
    // Set to the full delay at each landing, not added up, so handleComplete waits from the latest
    // one.
    moveOverWaitTime = _level.config().Cof_Time_DropOverDelay;
    pieces.CurrentPos = target;
    if (pieces.DropType == DropType::DropType_Vertical) {
        fixedVecticalDropPosAndSpeed(pieces);
    }
}

// Keeps a vertical fall at least one tile above the vertical fall beneath it. With the lower piece
// at 200 and a tile height of 80 the limit is 280: a piece at 270 is lifted to 280 and takes the
// lower one's speed, while one at 279.5 is left alone, as a difference of up to 1 is tolerated.
void DropControl::fixedVecticalDropPosAndSpeed(Pieces& pieces) {
    if (pieces.DropType != DropType::DropType_Vertical) {
        return;
    }
    const Pieces* below = nullptr;
    // While a transfer runs, what sinks beneath a piece in the entrance cell is the copy. The copy
    // is not on the board, so a lookup in the row below would not find it.
    if (const ItemTransmit* entrance = transmitingEntranceAt(pieces.Column, pieces.Row)) {
        below = entrance->TransmitingPieces.get();
    } else if (pieces.Row - 1 >= 0) {
        below = _level.getPiecesWithPos(pieces.Column, pieces.Row - 1);
    }
    if (!isFallingAs(below, DropType::DropType_Vertical)) {
        return;
    }
    const float limit = below->CurrentPos.Y() + _level.config().Cof_TileHeight;
    const float y = pieces.CurrentPos.Y();
    if (y < limit && limit - y > 1.0f) {
        pieces.CurrentPos = MatchVec2(pieces.CurrentPos.X(), limit);
        pieces.SpeedY = below->SpeedY;
    }
}

// ---- Starting falls ----

void DropControl::checkPiecesDrop() {
    const BoardGlobals& g = _level.boardGlobals();
    // Taken before anything moves, so that the comparison further down covers the whole pass,
    // transfers included.
    const BoardStamp stampBefore = _level.boardStamp();
    if (settledMemo_.unchanged(g, stampBefore)) {
        return;  // every cell that can hold a piece holds one: nothing can start
    }
    // Goes first so that the exit is filled through the transmitter before the pulls can fill it
    // from above, and so that an entrance emptied now can be refilled by the pulls of this same
    // pass.
    checkTransmitDrop();

    // 1. Vertical pulls. Rows go upward, so the cell a pulled piece left is examined next and
    // one gap pulls the whole stack above it down by one cell in the same pass.
    const bool fences = _level.ExistFenceThisRound;
    // Stays true while each empty cell met is one that cannot hold a piece: no tile, under a
    // curtain, no item stack, or occupied by terrain. A ForbidFill state is not asked about here,
    // so an empty cell barred only by that state clears the flag and keeps the later passes
    // running.
    bool everyCellHeld = true;
    for (std::int32_t column = g.S_StartColumn; column <= g.S_EndColumn; ++column) {
        for (std::int32_t row = g.S_StartRow; row <= g.S_EndRow; ++row) {
            if (_level.getPiecesWithPos(column, row) != nullptr) {
                continue;
            }
            if (everyCellHeld && _level.isExistTileAtColumnRow(column, row) &&
                !_level.isUnderCurtain(column, row)) {
                const MatchItem* stack = _level.getItemsAtColumnRow(column, row);
                everyCellHeld = stack == nullptr || stack->isHaveOccupyTerrain();
            }
            if (row + 1 > g.S_EndRow || !isNeedFillColumnRow(column, row)) {
                continue;
            }
            Pieces* pieces = _level.getPiecesWithPos(column, row + 1);
            // A piece that is already falling fails piecesCouldDropDown and is not pulled: it
            // passes on by itself when it reaches its cell.
            if (pieces == nullptr || !piecesCouldDropDown(*pieces) ||
                (fences && _level.checkItemFenceExist(column, row + 1, kDown))) {
                continue;
            }
            // With row 0 empty and pieces at rest in rows 1 to 3, row 0 takes the piece of row 1,
            // row 1 that of row 2 and row 2 that of row 3. Row 3 ends empty, ready for a spawner
            // or a slant drop. Scanning downward would move just the lowest piece.
            movePiecesOnBoard(*pieces, column, row);
            piecesIntoDropping(*pieces, DropType::DropType_Vertical, false, false);
        }
    }
    if (everyCellHeld) {
        // No cell to fill: the spawners and the slant pass would find nothing either.
        if (_level.boardStamp() == stampBefore) {
            // If the stamp differs from the one taken at the start, nothing is recorded and the
            // next update scans again.
            settledMemo_.record(g, stampBefore);
        }
        return;
    }
    settledMemo_.valid = false;

    // 2. Spawners.
    checkPiecesCreate();

    // 3. Slant drops under every blocker; the row above the window counts as one, so the top
    // of every column is treated as a blocker.
    for (std::int32_t column = g.S_StartColumn; column <= g.S_EndColumn; ++column) {
        // Marks the lower end of the open stretch being examined. With a window of rows 0 to 8 and
        // terrain in row 5, the first call examines rows 4 down to 0, and the call at row 9
        // examines rows 8 down to 6.
        std::int32_t lastBlocker = g.S_StartRow - 1;
        for (std::int32_t row = g.S_StartRow; row <= g.S_EndRow + 1; ++row) {
            if ((fences && _level.checkItemFenceExist(column, row, kDown)) ||
                !isCouldPassPieces(column, row)) {
                checkSlantDrop(column, row, lastBlocker);
                lastBlocker = row;
            }
        }
    }

    // 4. Every cell may take a slant drop again in the next check.
    if (slantFlagsCleared_) {
        _needSlantDrop.fillRange(g.S_StartColumn, g.S_EndColumn, g.S_StartRow, g.S_EndRow, 1);
        slantFlagsCleared_ = false;
    }
}

// Gathers the spawners that are due and passes them on as one batch, so the tests on all of them
// are made before any new piece appears.
void DropControl::checkPiecesCreate() {
    createBuffer_.clear();
    if (const auto* spawners = _level.getElementList(MyElement::Ele_PiecesCreate)) {
        for (const BlockRef<BlockBase>& ref : *spawners) {
            BlockBase* block = ref.get();
            // A spawner under an open cell waits for the pieces that come from above.
            if (block != nullptr && isNeedFillColumnRow(block->Column, block->Row) &&
                !isCouldPassPieces(block->Column, block->Row + 1)) {
                // The cast relies on this element list holding nothing but ItemPiecesCreate
                // objects.
                createBuffer_.push_back(static_cast<ItemPiecesCreate*>(block));
            }
        }
    }
    if (!createBuffer_.empty()) {
        piecesCreateNew(createBuffer_);
    }
}

// Walks down the open stretch under a blocker at startRow and starts at most one slant drop, into
// the highest empty cell that a side neighbour can feed. endRow itself is not examined, so two
// adjacent blockers, such as 5 and 4, leave nothing to do. A cell without a usable source lets the
// walk go on down; a return gives up the whole stretch until the next check.
void DropControl::checkSlantDrop(std::int32_t column, std::int32_t startRow, std::int32_t endRow) {
    if (endRow >= startRow - 1) {
        return;
    }
    const bool fences = _level.ExistFenceThisRound;
    const float gap = _level.config().Cof_SlantDropGapWithNeighbor;
    for (std::int32_t r = startRow - 1; r > endRow; --r) {
        // A held cell ends the walk, since the cells beneath are fed by what stands above them. A
        // cleared flag means that this cell lost a piece to a slant drop earlier in the same pass;
        // filling it at once would let one gap run sideways through several columns in a single
        // check.
        if (_level.getPiecesWithPos(column, r) != nullptr || !needSlantDrop(column, r) ||
            _level.getExistStateAtColumnRow(column, r, ChessBoardStateEnum::ChessBoardState_ForbidFill)) {
            return;
        }
        const MatchItem* stack = _level.getItemsAtColumnRow(column, r);
        // The spawner in this cell is its source, so no piece is drawn in from the side.
        if (stack != nullptr && stack->isHavePiecesCreate()) {
            return;
        }
        if (stack != nullptr && stack->isHaveTransmitOut()) {
            // The transmitter fills its exit while its entrance holds a piece that can pass.
            for (const ItemRef& ref : stack->otherOrderItemList) {
                const ItemTransmit* exit = asTransmit(ref.get(), ItemTransmitTypeEnum::TransmitType_Out);
                if (exit != nullptr &&
                    _level.getPiecesWithPos(exit->PartnerColumn, exit->PartnerRow) != nullptr &&
                    isCouldPassPieces(exit->PartnerColumn, exit->PartnerRow)) {
                    return;
                }
            }
        }
        // A piece that has just left this cell is still close to it.
        const float centreY = _level.pointForColumnRow(column, r).Y();
        const struct {
            std::int32_t dx;
            DropType type;
        } leavers[] = {{0, DropType::DropType_Vertical},
                       {1, DropType::DropType_SlantRight},
                       {-1, DropType::DropType_SlantLeft}};
        for (const auto& leaver : leavers) {
            const Pieces* near = _level.getPiecesWithPos(column + leaver.dx, r - 1);
            // With the cell centre at 400 and a gap of 60, a leaver drawn at 360 is 40 away and
            // the cell waits; at 330 it is 70 away and a new piece may enter without crowding it.
            if (isFallingAs(near, leaver.type) && std::fabs(near->CurrentPos.Y() - centreY) < gap) {
                return;
            }
        }
        // From the upper right, then the upper left.
        const struct {
            std::int32_t dx;
            DropType type;
        } sources[] = {{1, DropType::DropType_SlantLeft}, {-1, DropType::DropType_SlantRight}};
        // The order decides a tie: when both upper neighbours could move, the right one is taken
        // and the left one stays.
        for (const auto& source : sources) {
            const std::int32_t sc = column + source.dx;
            const std::int32_t sr = r + 1;
            if (!_level.isValidColumnRow(sc, sr) || (fences && !isDiagonalOpen(column, r, source.dx))) {
                continue;
            }
            Pieces* pieces = _level.getPiecesWithPos(sc, sr);
            if (pieces == nullptr || !piecesCouldDropDown(*pieces)) {
                continue;
            }
            // Bars the cell the piece leaves from taking a slant drop in this pass. Columns run
            // from low to high, so a source on the right has yet to be visited and would otherwise
            // be refilled straight away.
            if (std::uint8_t* flag = _needSlantDrop.at(sc, sr)) {
                *flag = 0;
                slantFlagsCleared_ = true;
            }
            movePiecesOnBoard(*pieces, column, r);
            piecesIntoDropping(*pieces, source.type, false, false);
            return;
        }
    }
}

// Starts a transfer for each exit that needs a piece and whose entrance holds one free to fall.
// The real piece jumps to the exit's cell at once, drawn one tile above it, while a copy takes its
// place at the entrance for show.
void DropControl::checkTransmitDrop() {
    const auto* exits = _level.getElementList(MyElement::Ele_Transmit_Out);
    if (exits == nullptr) {
        return;
    }
    MatchUUIDCreator& ids = _level.uuidCreator();
    const float tileHeight = _level.config().Cof_TileHeight;
    for (const BlockRef<BlockBase>& ref : *exits) {
        ItemTransmit* exit = asTransmit(ref.get(), ItemTransmitTypeEnum::TransmitType_Out);
        if (exit == nullptr || !isNeedFillColumnRow(exit->Column, exit->Row)) {
            continue;
        }
        ItemTransmit* entrance = entranceOf(*exit);
        // One transfer at a time per pair: starting another would overwrite the refs to the
        // running piece and its copy, and endTransmit could then no longer find that copy to
        // delete it.
        if (entrance == nullptr || entrance->IsTransmiting) {
            continue;
        }
        Pieces* pieces = _level.getPiecesWithPos(entrance->Column, entrance->Row);
        if (pieces == nullptr || !piecesCouldDropDown(*pieces)) {
            continue;
        }
        const MatchVec2 entranceCentre = _level.pointForColumnRow(entrance->Column, entrance->Row);
        movePiecesOnBoard(*pieces, exit->Column, exit->Row);
        pieces->CurrentPos = _level.pointForColumnRow(exit->Column, exit->Row) + MatchVec2(0.0f, tileHeight);
        piecesIntoDropping(*pieces, DropType::DropType_Vertical, true, false);
        // This ref is what makes updatePiecesDrop advance the piece, as a transmitted fall is
        // missing from normalDropList.
        exit->TransmitingPieces = PiecesRef(pieces);

        // The copy stays at the entrance and sinks out of sight there; it never stands on the board.
        Pieces* copy = _level.adopt(std::make_unique<Pieces>(ids));
        // The copy has no cell of its own, so a search of the board does not find it and it cannot
        // be mistaken for a piece at the entrance.
        copy->Column = -1;
        copy->Row = -1;
        copy->CurrentPos = entranceCentre;
        copy->PiecesType = pieces->PiecesType;
        copy->changePiecesEffect(pieces->getEffectType());
        copy->changePiecesLevel(pieces->ItemLevel());
        // Copied after piecesIntoDropping has run, so the copy reads as a vertical fall.
        // fixedVecticalDropPosAndSpeed needs that to space the next piece behind it.
        copy->DropState = pieces->DropState;
        copy->DropType = pieces->DropType;
        copy->SpeedY = pieces->SpeedY;
        entrance->TransmitingPieces = PiecesRef(copy);
        newCreateNeedDropList.emplace_back(copy);
        _level.transmitCopyList.emplace_back(copy);

        // A fly or ice box riding the piece is shown twice as well.
        const RidingCopy riding =
            copyRidingItem(CoordinateInt(entrance->Column, entrance->Row), *pieces, *copy);
        if (riding.copy != nullptr) {
            // The real rider is noted at the exit and its double at the entrance. Keep the sides
            // apart: endTransmit deletes what the entrance lists and merely forgets what the exit
            // lists.
            exit->addTransmitingItem(*riding.rider);
            entrance->addTransmitingItem(*riding.copy);
            _level.transmitCopyList.emplace_back(riding.copy);
        }
        _level.context().wakeTransmitCopyWatchers();  // they sleep while the list is empty
        exit->IsTransmiting = true;
        entrance->IsTransmiting = true;
    }
}

// Ends a transfer when its piece is gone, has stopped by landing or matching, or has moved on to
// another cell. It relies on updatePiecesDrop having advanced the piece first in the same step.
void DropControl::checkTransmitEnd() {
    const auto* exits = _level.getElementList(MyElement::Ele_Transmit_Out);
    if (exits == nullptr) {
        return;
    }
    for (const BlockRef<BlockBase>& ref : *exits) {
        ItemTransmit* exit = asTransmit(ref.get(), ItemTransmitTypeEnum::TransmitType_Out);
        if (exit == nullptr || !exit->IsTransmiting) {
            continue;
        }
        const Pieces* pieces = exit->TransmitingPieces.get();
        // Both tests are needed: a piece that finds the cell under the exit free is still falling,
        // but its Row is already one lower, and from there it belongs to the ordinary falls.
        if (pieces != nullptr && isDropping(*pieces) && pieces->Column == exit->Column &&
            pieces->Row == exit->Row) {
            continue;  // still falling into the exit
        }
        endTransmit(*exit, entranceOf(*exit));
    }
}

// Removes the copies and frees both ends for the next transfer. The entrance may be null if the
// pair no longer matches; the exit is still released, so the piece is not left tied to it.
void DropControl::endTransmit(ItemTransmit& exit, ItemTransmit* entrance) {
    // Read before the ref is reset below, because the piece may still have to be handed over to
    // normalDropList.
    Pieces* pieces = exit.TransmitingPieces.get();
    if (entrance != nullptr) {
        if (Pieces* copy = entrance->TransmitingPieces.get()) {
            // The order counts: the message reads the copy's id and removeFirst matches its
            // pointer, so both come before the deletion.
            postTransmitOver(*copy);
            removeFirst(_level.transmitCopyList, copy);
            _level.deletePieces(copy);
        }
        for (const ItemRef& ref : entrance->transmitingItemList) {
            if (ItemBase* item = ref.get()) {
                postTransmitOver(*item);
                removeFirst(_level.transmitCopyList, item);
                _level.deleteItem(item);
            }
        }
        entrance->TransmitingPieces.reset();
        entrance->clearTransmitingItems();
        entrance->IsTransmiting = false;
    }
    exit.TransmitingPieces.reset();
    exit.clearTransmitingItems();
    exit.IsTransmiting = false;
    // It fell on beyond the exit: the ordinary rules carry it on.
    if (pieces != nullptr && isDropping(*pieces)) {
        normalDropList.emplace_back(pieces);
    }
}

// ---- Cell and piece questions ----

bool DropControl::isNeedFillColumnRow(std::int32_t column, std::int32_t row) const {
    // A held cell is the common answer on a settled board: asked first, it spares the rest.
    if (_level.getPiecesWithPos(column, row) != nullptr || !_level.isValidColumnRow(column, row) ||
        _level.isUnderCurtain(column, row) || !_level.isExistTileAtColumnRow(column, row)) {
        return false;
    }
    const MatchItem* stack = _level.getItemsAtColumnRow(column, row);
    // Without an item stack there is nothing to fill, and terrain that occupies the cell leaves no
    // room for a piece.
    if (stack == nullptr || stack->isHaveOccupyTerrain()) {
        return false;
    }
    // isCouldPassPieces does not ask about this state, so a cell can refuse to be filled and yet
    // not count as a blocker in the slant pass.
    return !_level.getExistStateAtColumnRow(column, row, ChessBoardStateEnum::ChessBoardState_ForbidFill);
}

// Tells whether the cell is open as part of a falling path, whether or not a piece stands there
// now. Unlike isNeedFillColumnRow it also refuses a cell whose items forbid pieces to drop, since
// what stands in such a cell does not feed the one below.
bool DropControl::isCouldPassPieces(std::int32_t column, std::int32_t row) const {
    if (!_level.isValidColumnRow(column, row) || _level.isUnderCurtain(column, row) ||
        !_level.isExistTileAtColumnRow(column, row)) {
        return false;
    }
    const MatchItem* stack = _level.getItemsAtColumnRow(column, row);
    return stack != nullptr && !stack->isHaveOccupyTerrain() && !stack->isHaveForbidPiecesDrop();
}

// Asks about the piece and the cell it leaves, not about the destination; callers test that and
// the fences separately. A cell without an item stack does not hold its piece back.
bool DropControl::piecesCouldDropDown(const Pieces& pieces) const {
    // A piece in a swap stays with its swap: pulled away, the swap back would carry it across
    // the board.
    if (isDropping(pieces) || isMatching(pieces) || pieces.BeInCombining || pieces.isMoveLocked() ||
        pieces.BeInSwapping) {
        return false;
    }
    const MatchItem* stack = _level.getItemsAtColumnRow(pieces.Column, pieces.Row);
    if (stack != nullptr && stack->isHaveForbidPiecesDrop()) {
        return false;
    }
    return !_level.isUnderCurtain(pieces.Column, pieces.Row);
}

// ---- Helpers ----

ItemTransmit* DropControl::entranceOf(const ItemTransmit& exit) const {
    // The pair must agree from both sides: the item at the partner cell has to be an entrance that
    // names this exit's cell in return. Otherwise the result is null, which callers have to
    // expect.
    const MatchItem* stack = _level.getItemsAtColumnRow(exit.PartnerColumn, exit.PartnerRow);
    if (stack == nullptr) {
        return nullptr;
    }
    for (const ItemRef& ref : stack->otherOrderItemList) {
        ItemTransmit* entrance = asTransmit(ref.get(), ItemTransmitTypeEnum::TransmitType_In);
        if (entrance != nullptr && entrance->PartnerColumn == exit.Column &&
            entrance->PartnerRow == exit.Row) {
            return entrance;
        }
    }
    return nullptr;
}

// Finds the entrance in this cell that has a transfer running and a copy still alive, so the
// caller can use its TransmitingPieces directly. An idle entrance gives null.
ItemTransmit* DropControl::transmitingEntranceAt(std::int32_t column, std::int32_t row) const {
    const auto* entrances = _level.getElementList(MyElement::Ele_Transmit_In);
    if (entrances == nullptr || entrances->empty()) {
        return nullptr;  // most levels have none: no look at the cell
    }
    const MatchItem* stack = _level.getItemsAtColumnRow(column, row);
    if (stack == nullptr) {
        return nullptr;
    }
    for (const ItemRef& ref : stack->otherOrderItemList) {
        ItemTransmit* entrance = asTransmit(ref.get(), ItemTransmitTypeEnum::TransmitType_In);
        if (entrance != nullptr && entrance->IsTransmiting && entrance->TransmitingPieces) {
            return entrance;
        }
    }
    return nullptr;
}

// Changes the piece's cell but not its CurrentPos, so the fall can be drawn from the old place.
// The destination is overwritten without a test: callers must make sure beforehand that it is
// empty.
void DropControl::movePiecesOnBoard(Pieces& pieces, std::int32_t column, std::int32_t row) {
    PiecesRef* from = _level._chessBoard.at(pieces.Column, pieces.Row);
    // The old cell is cleared only if it still names this piece, so another piece that has been
    // put there meanwhile is not wiped off the board.
    if (from != nullptr && from->get() == &pieces) {
        from->reset();
    }
    if (PiecesRef* to = _level._chessBoard.at(column, row)) {
        *to = PiecesRef(&pieces);
    }
    pieces.Column = column;
    pieces.Row = row;
}

bool DropControl::isDiagonalOpen(std::int32_t column, std::int32_t row, std::int32_t dx) const {
    // One of the two ways round the corner from (column + dx, row + 1) into (column, row) is free.
    const std::int32_t sc = column + dx;
    const std::int32_t sr = row + 1;
    // For a move from (4, 5) into (3, 4), dx is 1. This route passes through (3, 5): it needs no
    // fence on the top edge of (3, 4) and none on the left edge of (4, 5).
    const bool firstRoute = !_level.checkItemFenceExist(column, row, CoordinateInt(0, 1)) &&
                            !_level.checkItemFenceExist(sc, sr, CoordinateInt(-dx, 0));
    // The other route passes through (4, 4): the right edge of (3, 4) and the bottom edge of (4,
    // 5) must be free.
    const bool secondRoute = !_level.checkItemFenceExist(column, row, CoordinateInt(dx, 0)) &&
                             !_level.checkItemFenceExist(sc, sr, CoordinateInt(0, -1));
    return firstRoute || secondRoute;
}

// A cell outside the flag grid has no flag and is not barred here; the other tests in
// checkSlantDrop decide about it.
bool DropControl::needSlantDrop(std::int32_t column, std::int32_t row) const {
    const std::uint8_t* flag = _needSlantDrop.at(column, row);
    return flag == nullptr || *flag != 0;
}

// Fills the one message object kept in the cache and resets it after the post. The message points
// at the caller's buffer, which later updates clear and refill, so a handler must not keep the
// list beyond the call.
void DropControl::postPiecesDrop(std::vector<Pieces*>& list) {
    MsgPiecesDrop& msg = _level.context().objectCache().MsgPiecesDrop_;
    msg.piecesDropList = &list;
    _level.context().msgDispatch().postMsg(msg.MsgType, msg);
    msg.Reset();
}

// Sends the copy's object id rather than a pointer, as endTransmit deletes the copy right after
// the post.
void DropControl::postTransmitOver(const BlockBase& copy) {
    MsgBase msg(MsgDispatchType::Msg_TransmitOver);
    msg.commonData = copy.ObjUUID();
    _level.context().msgDispatch().postMsg(msg.MsgType, msg);
}

}  // namespace m3
