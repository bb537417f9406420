// Possible swaps, the shuffle and the swap queries of the director.
#include "engine/board/MatchDataPool.h"
#include "engine/board/MatchDefine.h"
#include "engine/board/MatchItem.h"
#include "engine/core/EngineContext.h"
#include "engine/core/MatchConfig.h"
#include "engine/match/MatchControl.h"

#include <algorithm>
#include <cassert>
#include <utility>

namespace m3 {

namespace {

bool isColorBomb(const Pieces& pieces) {
    return pieces.EffectType() == PiecesEffectType::PiecesEffect_Color;
}

// Pieces::isCouldNormalMatchType and couldSwapMatchDirectly, inline for the swap search (whose
// debug build checks them against the members).
bool normalMatchType(PiecesType type) {
    return (type >= PiecesType::PiecesType_A && type <= PiecesType::PiecesType_F) ||
           type == PiecesType::PiecesType_Balloon;
}
bool swapsDirectly(PiecesEffectType effect) {
    return effect == PiecesEffectType::PiecesEffect_Fish ||
           effect == PiecesEffectType::PiecesEffect_Vertical ||
           effect == PiecesEffectType::PiecesEffect_Horizontal ||
           effect == PiecesEffectType::PiecesEffect_Bomb || effect == PiecesEffectType::PiecesEffect_Color;
}

// What the swap search reads of one piece on a board with no curtain: takeSwapCellQueried's
// answers, each field read once. items and singleMatch: the stack (null off the board) and the
// single-match state of the piece's own stored cell.
struct SwapCellRead {
    std::int32_t colour = -1;  // the type, when normally matchable
    bool swappable = false;
    bool direct = false;  // the kind bits, when swappable
    bool colourBomb = false;
    bool normalType = false;
};

[[gnu::always_inline]] inline SwapCellRead readSwapCell(const Pieces& p, const MatchItem* items,
                                                        bool singleMatch) {
    SwapCellRead read;
    // What piecesCouldMatchByNormal and isPiecesCouldSwap both ask.
    if (items == nullptr || p.MatchState != MatchState::MatchState_None || p.BeInCombining ||
        p.BeInSwapping) {
        return read;
    }
    const bool covered = items->isHaveTopOrderItem();
    const PiecesType type = p.PiecesType;
    const bool normalType = normalMatchType(type);
    const DropState drop = p.DropState;
    if (normalType && p.MatchRecoverState == MatchRecoverState::MatchRecover_None && p.NormalMatchEnable &&
        drop != DropState::DropState_Dropping && !(covered && items->isHaveForbidPiecesNormalMatch(true))) {
        read.colour = static_cast<std::int32_t>(type);
    }
    if (!covered && drop == DropState::DropState_None && !p.isMoveLocked() && !p.isSwapLocked() &&
        !singleMatch) {
        const PiecesEffectType effect = p.EffectType();
        read.swappable = true;
        read.direct = swapsDirectly(effect);
        read.colourBomb = effect == PiecesEffectType::PiecesEffect_Color;
        read.normalType = normalType;
    }
    return read;
}

}  // namespace

// ---- Line test ----

bool MatchControl::hasChainAtColumnRow(std::int32_t column, std::int32_t row) {
    const Pieces* pieces = level.getPiecesWithPos(column, row);
    if (!piecesCouldMatchByNormal(pieces, false)) {
        return false;
    }
    const PiecesType colour = pieces->PiecesType;
    auto sameColour = [&](std::int32_t c, std::int32_t r) {
        const Pieces* other = level.getPiecesWithPos(c, r);
        return piecesCouldMatchByNormal(other, false) && other->PiecesType == colour;
    };
    const BoardGlobals& g = level.boardGlobals();
    std::int32_t run = 1;
    for (std::int32_t c = column - 1; c >= g.MZ_StartColumn && sameColour(c, row); --c) ++run;
    for (std::int32_t c = column + 1; c <= g.MZ_EndColumn && sameColour(c, row); ++c) ++run;
    if (run >= 3) {
        return true;
    }
    run = 1;
    for (std::int32_t r = row - 1; r >= g.MZ_StartRow && sameColour(column, r); --r) ++run;
    for (std::int32_t r = row + 1; r <= g.MZ_EndRow && sameColour(column, r); ++r) ++run;
    return run >= 3;
}

// ---- Swap search ----

void MatchControl::takeSwapCellQueried(std::size_t i, std::int32_t column, std::int32_t row) {
    Pieces* p = level.getPiecesWithPos(column, row);
    swapColour_[i] = piecesCouldMatchByNormal(p, false) ? static_cast<std::int32_t>(p->PiecesType.get()) : -1;
    swapOpen_[i] = level.isMatchValidAtColumnRow(column, row) ? 1 : 0;
    swapPieces_[i] = nullptr;
    swapKind_[i] = 0;
    if (level.isPiecesCouldSwap(p)) {
        swapPieces_[i] = p;
        swapKind_[i] = static_cast<std::uint8_t>((p->couldSwapMatchDirectly() ? kSwapDirect : 0) |
                                                 (isColorBomb(*p) ? kSwapColorBomb : 0) |
                                                 (p->isCouldNormalMatchType() ? kSwapNormalType : 0));
    }
}

void MatchControl::takeSwapCellBits(std::size_t i) {
    // Only A-F and balloons take a colour, so every colour fits the bit masks.
    const std::int32_t colour = swapColour_[i];
    assert(colour < 16);
    const auto bit =
        colour >= 0 ? static_cast<std::uint16_t>(1U << static_cast<unsigned>(colour)) : std::uint16_t{0};
    swapColourBit_[i] = bit;
    swapCornerBit_[i] = swapOpen_[i] != 0 ? bit : 0;
}

void MatchControl::takeSwapZone() {
    const BoardGlobals& g = level.boardGlobals();
    const std::int32_t columns = std::max(0, g.MZ_EndColumn - g.MZ_StartColumn + 1);
    const std::int32_t rows = std::max(0, g.MZ_EndRow - g.MZ_StartRow + 1);
    const bool reshaped = columns != swapZone_.columns || rows != swapZone_.rows || swapColour_.empty();
    swapZone_.startColumn = g.MZ_StartColumn;
    swapZone_.startRow = g.MZ_StartRow;
    swapZone_.columns = columns;
    swapZone_.rows = rows;
    swapZone_.stride = static_cast<std::size_t>(rows) + 2 * kSwapZoneBorder;
    const std::size_t cells = (static_cast<std::size_t>(columns) + 2 * kSwapZoneBorder) * swapZone_.stride;
    if (reshaped) {
        // The border reads as no piece, no colour and no square corner. Only this writes it (a
        // search writes the zone's cells, the arrival masks those from its first to its last),
        // so it stands while the zone keeps its shape.
        swapColour_.assign(cells, -1);
        swapOpen_.assign(cells, 0);
        swapPieces_.assign(cells, nullptr);
        swapKind_.assign(cells, 0);
        swapColourBit_.assign(cells, 0);
        swapCornerBit_.assign(cells, 0);
        for (std::vector<std::uint16_t>& arrival : swapArrival_) {
            arrival.assign(cells, 0);
        }
        for (std::size_t pair = 0; pair < kSwapPairs; ++pair) {
            swapDirects_[pair].assign(cells, 0);
            swapLines_[pair].assign(cells, 0);
        }
    }
    // Under a curtain a cell's pieces neither match nor swap and its cell takes no corner: with
    // none hung, those tests all pass and each cell is read in one go.
    const auto* curtains = level.recordElementMap.tryGet(MyElement::Ele_Curtain);
    const bool curtained = curtains != nullptr && !curtains->empty();
    const auto& board = level._chessBoard;
    const auto& stacks = level._items;
    const auto& states = level._stateInChessBoard;
    const auto singleMatch = static_cast<std::size_t>(ChessBoardStateEnum::ChessBoardState_SingleMatch);
    static_assert(static_cast<std::size_t>(ChessBoardStateEnum::ChessBoardState_SingleMatch) <
                  MatchDataPool::CellStateCounters::kStates);
    const auto inside = [&](std::int32_t c, std::int32_t r) {
        return level.isValidColumnRow(c, r) && board.contains(c, r) && stacks.contains(c, r) &&
               states.contains(c, r);
    };
    std::int32_t* colours = swapColour_.data();
    std::uint8_t* open = swapOpen_.data();
    Pieces** pieces = swapPieces_.data();
    std::uint8_t* kinds = swapKind_.data();
    std::uint16_t* colourBits = swapColourBit_.data();
    std::uint16_t* cornerBits = swapCornerBit_.data();
    // The zone's bounds in locals: the writes below cannot move them.
    const std::int32_t firstColumn = g.MZ_StartColumn;
    const std::int32_t lastColumn = g.MZ_EndColumn;
    const std::int32_t firstRow = g.MZ_StartRow;
    const std::int32_t lastRow = g.MZ_EndRow;
    // One cell's entries from its read (no curtain: every cell is open, its corner its colour).
    const auto store = [&](std::size_t i, Pieces* p, const SwapCellRead& read) {
        // Only A-F and balloons take a colour, so every colour fits the bit masks.
        assert(read.colour < 16);
        const auto bit = read.colour >= 0
                             ? static_cast<std::uint16_t>(1U << static_cast<unsigned>(read.colour))
                             : std::uint16_t{0};
        colours[i] = read.colour;
        open[i] = 1;
        pieces[i] = read.swappable ? p : nullptr;
        kinds[i] = static_cast<std::uint8_t>((read.direct ? kSwapDirect : 0) |
                                             (read.colourBomb ? kSwapColorBomb : 0) |
                                             (read.normalType ? kSwapNormalType : 0));
        colourBits[i] = bit;
        cornerBits[i] = bit;
    };
    // A piece away from its stored cell (only during the shuffle's tries) reads that cell's
    // items and states.
    const auto readAway = [&](const Pieces& p) {
        return readSwapCell(
            p, level.getItemsAtColumnRow(p.Column, p.Row),
            level.hasStateAtColumnRow(p.Column, p.Row, ChessBoardStateEnum::ChessBoardState_SingleMatch));
    };
#ifndef NDEBUG
    const auto checkCell = [&](std::size_t i, std::int32_t c, std::int32_t r) {
        const std::int32_t colour = swapColour_[i];
        Pieces* const swappable = swapPieces_[i];
        const std::uint8_t kind = swapKind_[i];
        takeSwapCellQueried(i, c, r);
        assert(colour == swapColour_[i] && swappable == swapPieces_[i] && kind == swapKind_[i] &&
               swapOpen_[i] == 1 && "swap zone: the one-go cell read answers otherwise");
    };
#endif
    for (std::int32_t c = firstColumn; c <= lastColumn; ++c) {
        std::size_t i = swapZone_.index(c, firstRow);
        if (curtained) {
            for (std::int32_t r = firstRow; r <= lastRow; ++r, ++i) {
                takeSwapCellQueried(i, c, r);
                takeSwapCellBits(i);
            }
            continue;
        }
        if (!(inside(c, firstRow) && inside(c, lastRow))) {
            for (std::int32_t r = firstRow; r <= lastRow; ++r, ++i) {
                Pieces* p = level.getPiecesWithPos(c, r);
                store(i, p, p != nullptr ? readAway(*p) : SwapCellRead{});
#ifndef NDEBUG
                checkCell(i, c, r);
#endif
            }
            continue;
        }
        // A column on the board and its grids is walked cell by cell (column-major grids); a
        // piece stored at its own cell finds its items and states there too.
        const PiecesRef* cell = &board.atIndex(board.indexOf(c, firstRow));
        const MatchItem* stack = &stacks.atIndex(stacks.indexOf(c, firstRow));
        const MatchDataPool::CellStateCounters* state = &states.atIndex(states.indexOf(c, firstRow));
        for (std::int32_t r = firstRow; r <= lastRow; ++r, ++i, ++cell, ++stack, ++state) {
            Pieces* p = cell->get();
            SwapCellRead read;
            if (p != nullptr) {
                if (p->Column == c && p->Row == r) {
                    assert(stack == &stacks.atIndex(stacks.indexOf(c, r)) &&
                           state == &states.atIndex(states.indexOf(c, r)));
                    read = readSwapCell(*p, stack, state->counts[singleMatch] > 0);
                } else {
                    read = readAway(*p);
                }
            }
            store(i, p, read);
#ifndef NDEBUG
            checkCell(i, c, r);
#endif
        }
    }
#ifndef NDEBUG
    const auto border = static_cast<std::size_t>(kSwapZoneBorder);
    for (std::size_t i = 0; i < cells; ++i) {
        const std::size_t column = i / swapZone_.stride;
        const std::size_t row = i % swapZone_.stride;
        const bool inZone = column >= border && column < border + static_cast<std::size_t>(columns) &&
                            row >= border && row < border + static_cast<std::size_t>(rows);
        assert((inZone || (swapColour_[i] == -1 && swapOpen_[i] == 0 && swapPieces_[i] == nullptr &&
                           swapKind_[i] == 0 && swapColourBit_[i] == 0 && swapCornerBit_[i] == 0)) &&
               "swap zone: a border entry was written");
    }
#endif
}

namespace {

// A run of three through the cell of the swap zone: two alike on one side, or one on each. The
// border never matches a colour, so no run reaches past the zone.
bool chainThrough(const std::int32_t* colours, std::ptrdiff_t stride) {
    const std::int32_t colour = *colours;
    if (colour < 0) {
        return false;
    }
    const auto runs = [&](std::ptrdiff_t step) {
        const bool before = colours[-step] == colour;
        const bool after = colours[step] == colour;
        return (before && (after || colours[-2 * step] == colour)) || (after && colours[2 * step] == colour);
    };
    return runs(stride) || runs(1);
}

// The square of the corner cell and the cells column (a column step), row (a row step) and both
// away. Border cells are not open: a square reaching past the zone does not join.
bool squareFrom(const std::int32_t* colours, const std::uint8_t* open, std::ptrdiff_t column,
                std::ptrdiff_t row) {
    const std::int32_t colour = *colours;
    const auto joins = [&](std::ptrdiff_t offset) { return open[offset] != 0 && colours[offset] == colour; };
    return colour >= 0 && joins(column) && joins(column + row) && joins(row);
}

}  // namespace

bool MatchControl::zoneSwapCounts(std::size_t a, std::size_t b, bool horizontal, bool squares) {
    const std::uint8_t p = swapKind_[a];
    const std::uint8_t q = swapKind_[b];
    if ((p & q & kSwapDirect) != 0 || ((p & kSwapColorBomb) != 0 && (q & kSwapNormalType) != 0) ||
        ((q & kSwapColorBomb) != 0 && (p & kSwapNormalType) != 0)) {
        return true;
    }
    std::int32_t* colours = swapColour_.data();
    const std::uint8_t* open = swapOpen_.data();
    const auto stride = static_cast<std::ptrdiff_t>(swapZone_.stride);
    std::swap(colours[a], colours[b]);
    bool counts = chainThrough(colours + b, stride) || chainThrough(colours + a, stride);
    if (!counts && squares) {
        // The squares with a corner on either cell that the swap may have completed: across
        // the swap's direction, on both sides.
        const std::ptrdiff_t toward = horizontal ? stride : 1;  // from a to b
        const std::ptrdiff_t across = horizontal ? 1 : stride;
        counts = squareFrom(colours + a, open + a, -toward, -across) ||
                 squareFrom(colours + a, open + a, -toward, across) ||
                 squareFrom(colours + b, open + b, toward, -across) ||
                 squareFrom(colours + b, open + b, toward, across);
    }
    std::swap(colours[a], colours[b]);
    return counts;
}

namespace {

// The arrival masks (see MatchControl::swapArrival_) of the cells first..last, from the colour
// and corner bits; s is a column step. No list overlaps another, so the loop runs lane-wise.
void takeArrivalMasks(const std::uint16_t* __restrict bits, const std::uint16_t* __restrict corners,
                      std::uint16_t* __restrict fromLeft, std::uint16_t* __restrict fromRight,
                      std::uint16_t* __restrict fromBelow, std::uint16_t* __restrict fromAbove,
                      std::size_t first, std::size_t last, std::ptrdiff_t s, std::uint16_t squareMask) {
    for (std::size_t i = first; i <= last; ++i) {
        const std::uint16_t* at = bits + i;
        const std::uint16_t* corner = corners + i;
        // Runs of three with the cell inside: along its column, along its row; pairs beyond it.
        const auto inColumn = static_cast<std::uint16_t>((at[-1] & (at[1] | at[-2])) | (at[1] & at[2]));
        const auto inRow = static_cast<std::uint16_t>((at[-s] & (at[s] | at[-2 * s])) | (at[s] & at[2 * s]));
        const auto up = static_cast<std::uint16_t>(at[1] & at[2]);
        const auto down = static_cast<std::uint16_t>(at[-1] & at[-2]);
        const auto right = static_cast<std::uint16_t>(at[s] & at[2 * s]);
        const auto left = static_cast<std::uint16_t>(at[-s] & at[-2 * s]);
        // The squares with the cell as a corner, by the side they lie on (the cell's own
        // corner need not be open).
        const auto rightUp = static_cast<std::uint16_t>(corner[s] & corner[s + 1] & corner[1] & squareMask);
        const auto rightDown =
            static_cast<std::uint16_t>(corner[s] & corner[s - 1] & corner[-1] & squareMask);
        const auto leftUp = static_cast<std::uint16_t>(corner[-s] & corner[-s + 1] & corner[1] & squareMask);
        const auto leftDown =
            static_cast<std::uint16_t>(corner[-s] & corner[-s - 1] & corner[-1] & squareMask);
        fromLeft[i] = static_cast<std::uint16_t>(inColumn | right | rightUp | rightDown);
        fromRight[i] = static_cast<std::uint16_t>(inColumn | left | leftUp | leftDown);
        fromBelow[i] = static_cast<std::uint16_t>(inRow | up | leftUp | rightUp);
        fromAbove[i] = static_cast<std::uint16_t>(inRow | down | leftDown | rightDown);
    }
}

// Whether exchanging the entries of cells a = i and b = i + step makes a match, for each i from
// first to last (zoneSwapCounts): directs[i] bit 0 for two direct pieces or a colour bomb with a
// piece of a normal type, lines[i] the colours of the lines or squares the exchange makes; intoA
// and intoB are the arrival masks of a from b's side and of b from a's side. Branch-free, each
// loop on one width, so that they run lane-wise.
void takeSwapFindsOf(const std::uint8_t* __restrict kinds, const std::uint16_t* __restrict bits,
                     const std::uint16_t* __restrict intoA, const std::uint16_t* __restrict intoB,
                     std::uint8_t* __restrict directs, std::uint16_t* __restrict lines, std::size_t first,
                     std::size_t last, std::size_t step) {
    for (std::size_t a = first; a <= last; ++a) {
        const std::uint8_t p = kinds[a];
        const std::uint8_t q = kinds[a + step];
        directs[a] = static_cast<std::uint8_t>(((p & q) | ((p >> 1) & (q >> 2)) | ((q >> 1) & (p >> 2))) & 1);
    }
    for (std::size_t a = first; a <= last; ++a) {
        const std::size_t b = a + step;
        const std::uint16_t toA = bits[b];  // the colour each cell takes
        const std::uint16_t toB = bits[a];
        // Two different colours: neither cell's new colour is the other's, so a line or square
        // through one takes only cells beyond the pair. Alike (or both without a colour, which
        // nothing matches): the board is unchanged, and a line along the pair needs one more
        // alike cell at either end.
        const auto differ = static_cast<std::uint16_t>((intoB[b] & toB) | (intoA[a] & toA));
        const auto alike =
            static_cast<std::uint16_t>((intoA[a] | intoB[b] | bits[a - step] | bits[b + step]) & toA);
        lines[a] = toA != toB ? differ : alike;
    }
}

}  // namespace

void MatchControl::takeSwapArrivals(bool squares) {
    if (swapZone_.columns == 0 || swapZone_.rows == 0) {
        return;
    }
    // Every cell from the zone's first to its last, the border rows between columns included
    // (their masks go unread): reads reach two cells away, inside the border.
    const std::size_t first = swapZone_.index(swapZone_.startColumn, swapZone_.startRow);
    const std::size_t last = swapZone_.index(swapZone_.startColumn + swapZone_.columns - 1,
                                             swapZone_.startRow + swapZone_.rows - 1);
    takeArrivalMasks(swapColourBit_.data(), swapCornerBit_.data(), swapArrival_[kFromLeft].data(),
                     swapArrival_[kFromRight].data(), swapArrival_[kFromBelow].data(),
                     swapArrival_[kFromAbove].data(), first, last,
                     static_cast<std::ptrdiff_t>(swapZone_.stride), squares ? 0xFFFF : 0);
    // Then each pair's answer from them, for the same cells: with the right and with the upper
    // neighbour. The kind bits as takeSwapFindsOf shifts them.
    static_assert(kSwapDirect == 1 && kSwapColorBomb == 2 && kSwapNormalType == 4);
    takeSwapFindsOf(swapKind_.data(), swapColourBit_.data(), swapArrival_[kFromRight].data(),
                    swapArrival_[kFromLeft].data(), swapDirects_[kPairRight].data(),
                    swapLines_[kPairRight].data(), first, last, swapZone_.stride);
    takeSwapFindsOf(swapKind_.data(), swapColourBit_.data(), swapArrival_[kFromAbove].data(),
                    swapArrival_[kFromBelow].data(), swapDirects_[kPairUp].data(), swapLines_[kPairUp].data(),
                    first, last, 1);
}

void MatchControl::detectPossibleSwaps() {
    possibleSwaps.clear();
    const BoardGlobals& g = level.boardGlobals();
    const MatchConfig& config = level.config();
    const bool doubleTaps = config.Cof_EffectWithColor == 2;
    const bool squares = config.Cof_MatchSquare == 2;
    const bool fences = level.ExistFenceThisRound;
    // The search only reads the board: one read of each cell serves every swap tried.
    takeSwapZone();
    takeSwapArrivals(squares);
    // Kept in locals, which the list's writes cannot reach: the loop reads them from registers.
    Pieces* const* pieces = swapPieces_.data();
    const std::uint8_t* kinds = swapKind_.data();
    const std::uint8_t* directsRight = swapDirects_[kPairRight].data();
    const std::uint16_t* linesRight = swapLines_[kPairRight].data();
    const std::uint8_t* directsUp = swapDirects_[kPairUp].data();
    const std::uint16_t* linesUp = swapLines_[kPairUp].data();
    const std::size_t right = swapZone_.stride;  // the next column's cell
    const std::int32_t firstColumn = g.MZ_StartColumn;
    const std::int32_t lastColumn = g.MZ_EndColumn;
    const std::int32_t lastRow = g.MZ_EndRow;
    for (std::int32_t r = g.MZ_StartRow; r <= lastRow; ++r) {
        std::size_t i = swapZone_.index(firstColumn, r);
        for (std::int32_t c = firstColumn; c <= lastColumn; ++c, i += right) {
            Pieces* p = pieces[i];
            if (p == nullptr) {
                continue;
            }
            const std::uint8_t kind = kinds[i];
            if (doubleTaps && (kind & kSwapDirect) != 0 && (kind & kSwapColorBomb) == 0) {
                MatchSwap& tap = possibleSwaps.emplace_back();
                tap.PiecesA = PiecesRef(p);
                tap.clickMatch = true;
            }
            // The border holds no piece, so the last column and row pair with nothing.
            if (Pieces* q = pieces[i + right];
                q != nullptr &&
                !(fences && level.checkItemFenceExist(c, r, MatchDefine::CoorDirection_Right))) {
                const bool found = directsRight[i] != 0 || linesRight[i] != 0;
                assert(found == zoneSwapCounts(i, i + right, true, squares) &&
                       "swap zone: the mask test answers otherwise");
                if (found) {
                    MatchSwap& swap = possibleSwaps.emplace_back();
                    swap.PiecesA = PiecesRef(p);
                    swap.PiecesB = PiecesRef(q);
                }
            }
            if (Pieces* q = pieces[i + 1];
                q != nullptr &&
                !(fences && level.checkItemFenceExist(c, r, MatchDefine::CoorDirection_Top))) {
                const bool found = directsUp[i] != 0 || linesUp[i] != 0;
                assert(found == zoneSwapCounts(i, i + 1, false, squares) &&
                       "swap zone: the mask test answers otherwise");
                if (found) {
                    MatchSwap& swap = possibleSwaps.emplace_back();
                    swap.PiecesA = PiecesRef(p);
                    swap.PiecesB = PiecesRef(q);
                }
            }
        }
    }
}

// ---- Shuffle ----

void MatchControl::restoreShuffleCells() {
    for (std::size_t i = 0; i < shufflePieces_.size(); ++i) {
        *level._chessBoard.at(shuffleCells_[i].column, shuffleCells_[i].row) = PiecesRef(shufflePieces_[i]);
    }
}

bool MatchControl::shuffle(std::vector<Pieces*>& partakeShuffleList) {
    partakeShuffleList.clear();
    shufflePieces_.clear();
    shuffleCells_.clear();
    shuffleOrder_.clear();
    const BoardGlobals& g = level.boardGlobals();
    for (std::int32_t c = g.MZ_StartColumn; c <= g.MZ_EndColumn; ++c) {
        for (std::int32_t r = g.MZ_StartRow; r <= g.MZ_EndRow; ++r) {
            Pieces* p = level.getPiecesWithPos(c, r);
            if (!level.isPiecesCouldSwap(p)) {
                continue;
            }
            const bool plain =
                p->isBaseColorTypePieces() &&
                (p->isEffectNone() || p->EffectType() == PiecesEffectType::PiecesEffect_Chameleon);
            if (p->PiecesType != PiecesType::PiecesType_Coin && !plain) {
                continue;
            }
            shuffleOrder_.push_back(static_cast<std::int32_t>(shufflePieces_.size()));
            shufflePieces_.push_back(p);
            shuffleCells_.emplace_back(p->Column, p->Row);  // the stored cell, fixed during the tries
            partakeShuffleList.push_back(p);
            level._chessBoard.at(c, r)->reset();
        }
    }

    // The working order holds indices into the taken pieces: shuffleCells_[shuffleOrder_[i]] is
    // the stored cell of the i-th working entry, read before any piece's cell is rewritten.
    const auto n = static_cast<std::int32_t>(shuffleOrder_.size());
    bool found = false;
    // With nothing to take, every try would test the same board: once is enough.
    const std::int32_t tries = n == 0 ? 1 : kMaxShuffleTries;
    for (std::int32_t attempt = 0; attempt < tries && !found; ++attempt) {
        for (std::int32_t i = 0; i < n; ++i) {
            const std::int32_t j = level.RandomInt(0, n - 1);
            std::swap(shuffleOrder_[static_cast<std::size_t>(i)], shuffleOrder_[static_cast<std::size_t>(j)]);
        }
        for (std::size_t i = 0; i < shufflePieces_.size(); ++i) {
            const CoordinateInt cell = shuffleCells_[static_cast<std::size_t>(shuffleOrder_[i])];
            *level._chessBoard.at(cell.column, cell.row) = PiecesRef(shufflePieces_[i]);
        }
        if (!isExistCouldMatchs()) {
            detectPossibleSwaps();
            found = isExistCouldSwaps();
        }
    }

    if (!found) {
        // Every piece back on its own cell, and the swap list describing that board: play may go
        // on (the shuffle prop) and nothing may point at a cell its piece is not in.
        restoreShuffleCells();
        detectPossibleSwaps();
        return false;
    }
    for (std::size_t i = 0; i < shufflePieces_.size(); ++i) {
        const CoordinateInt cell = shuffleCells_[static_cast<std::size_t>(shuffleOrder_[i])];
        Pieces& p = *shufflePieces_[i];
        p.Column = cell.column;
        p.Row = cell.row;
        p.CurrentPos = level.pointForColumnRow(cell.column, cell.row);
    }
    return true;
}

// ---- Swap queries ----

std::optional<MatchSwap> MatchControl::randomSwapOnce() {
    if (possibleSwaps.empty()) {
        return std::nullopt;
    }
    const auto count = static_cast<std::int32_t>(possibleSwaps.size());
    const std::int32_t index = level.context().systemRandom().Next(0, count);
    if (index < 0 || index >= count) {
        return std::nullopt;  // an injected generator out of its contract
    }
    return possibleSwaps[static_cast<std::size_t>(index)];
}

std::optional<MatchSwap> MatchControl::randomSwapOnceAI() {
    if (possibleSwaps.empty()) {
        return std::nullopt;
    }
    const std::int32_t index = level.RandomInt_Ai(0, static_cast<std::int32_t>(possibleSwaps.size()) - 1);
    return possibleSwaps[static_cast<std::size_t>(index)];
}

std::optional<MatchSwap> MatchControl::fixedMatchSwap(std::int32_t columnA, std::int32_t rowA,
                                                      std::int32_t columnB, std::int32_t rowB) const {
    for (const MatchSwap& swap : possibleSwaps) {
        const Pieces* a = swap.PiecesA.get();
        const Pieces* b = swap.PiecesB.get();
        if (a == nullptr || b == nullptr) {
            continue;  // a double tap, or a piece gone since the search
        }
        if ((a->Column == columnA && a->Row == rowA && b->Column == columnB && b->Row == rowB) ||
            (a->Column == columnB && a->Row == rowB && b->Column == columnA && b->Row == rowA)) {
            return swap;
        }
    }
    return std::nullopt;
}

std::vector<MatchChain*>& MatchControl::getMatchChainOfSwap(MatchSwap& swap) {
    level.performSwap(swap);
    std::vector<MatchChain*>& chains = checkEnableMatchChain();
    level.performSwap(swap);  // undone: the swap and the board are as they were
    return chains;
}

}  // namespace m3
