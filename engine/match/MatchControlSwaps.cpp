// Possible swaps, the shuffle and the swap queries of the director.
#include "engine/board/MatchDataPool.h"
#include "engine/board/MatchDefine.h"
#include "engine/core/EngineContext.h"
#include "engine/core/MatchConfig.h"
#include "engine/match/MatchControl.h"

#include <algorithm>
#include <utility>

namespace m3 {

namespace {

using SC = SquareCornerTypeEnum;

bool isColorBomb(const Pieces& pieces) {
    return pieces.EffectType() == PiecesEffectType::PiecesEffect_Color;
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

void MatchControl::takeSwapZone() {
    const BoardGlobals& g = level.boardGlobals();
    swapZone_.startColumn = g.MZ_StartColumn;
    swapZone_.startRow = g.MZ_StartRow;
    swapZone_.columns = std::max(0, g.MZ_EndColumn - g.MZ_StartColumn + 1);
    swapZone_.rows = std::max(0, g.MZ_EndRow - g.MZ_StartRow + 1);
    const auto cells = static_cast<std::size_t>(swapZone_.columns) * static_cast<std::size_t>(swapZone_.rows);
    swapColour_.resize(cells);
    swapOpen_.resize(cells);
    swapPieces_.resize(cells);
    std::size_t i = 0;
    for (std::int32_t c = g.MZ_StartColumn; c <= g.MZ_EndColumn; ++c) {
        for (std::int32_t r = g.MZ_StartRow; r <= g.MZ_EndRow; ++r, ++i) {
            Pieces* p = level.getPiecesWithPos(c, r);
            swapColour_[i] =
                piecesCouldMatchByNormal(p, false) ? static_cast<std::int32_t>(p->PiecesType.get()) : -1;
            swapOpen_[i] = level.isMatchValidAtColumnRow(c, r) ? 1 : 0;
            swapPieces_[i] = level.isPiecesCouldSwap(p) ? p : nullptr;
        }
    }
}

bool MatchControl::zoneChainAt(std::int32_t column, std::int32_t row) const {
    const std::int32_t colour = swapColour_[swapZone_.index(column, row)];
    if (colour < 0) {
        return false;
    }
    const auto same = [&](std::int32_t c, std::int32_t r) {
        return swapColour_[swapZone_.index(c, r)] == colour;
    };
    const BoardGlobals& g = level.boardGlobals();
    std::int32_t run = 1;
    for (std::int32_t c = column - 1; c >= g.MZ_StartColumn && same(c, row); --c) ++run;
    for (std::int32_t c = column + 1; c <= g.MZ_EndColumn && same(c, row); ++c) ++run;
    if (run >= 3) {
        return true;
    }
    run = 1;
    for (std::int32_t r = row - 1; r >= g.MZ_StartRow && same(column, r); --r) ++run;
    for (std::int32_t r = row + 1; r <= g.MZ_EndRow && same(column, r); ++r) ++run;
    return run >= 3;
}

bool MatchControl::zoneSquareAt(std::int32_t column, std::int32_t row, SquareCornerTypeEnum type) const {
    const BoardGlobals& g = level.boardGlobals();
    std::int32_t dc = 0;  // the square's other column and row, from the corner
    std::int32_t dr = 0;
    switch (type) {
        case SC::SquareCorner_LeftTop:
            if (column >= g.MZ_EndColumn || row <= g.MZ_StartRow) return false;
            dc = 1;
            dr = -1;
            break;
        case SC::SquareCorner_RightTop:
            if (column <= g.MZ_StartColumn || row <= g.MZ_StartRow) return false;
            dc = -1;
            dr = -1;
            break;
        case SC::SquareCorner_RightBottom:
            if (column <= g.MZ_StartColumn || row >= g.MZ_EndRow) return false;
            dc = -1;
            dr = 1;
            break;
        case SC::SquareCorner_LeftBottom:
            if (column >= g.MZ_EndColumn || row >= g.MZ_EndRow) return false;
            dc = 1;
            dr = 1;
            break;
        default: return false;
    }
    const std::int32_t colour = swapColour_[swapZone_.index(column, row)];
    if (colour < 0) {
        return false;
    }
    const auto joins = [&](std::int32_t c, std::int32_t r) {
        const std::size_t i = swapZone_.index(c, r);
        return swapOpen_[i] != 0 && swapColour_[i] == colour;
    };
    return joins(column + dc, row) && joins(column + dc, row + dr) && joins(column, row + dr);
}

bool MatchControl::zoneSwapCounts(Pieces& p, Pieces& q, std::int32_t c, std::int32_t r, std::int32_t qc,
                                  std::int32_t qr, bool horizontal) {
    if ((p.couldSwapMatchDirectly() && q.couldSwapMatchDirectly()) ||
        (isColorBomb(p) && q.isCouldNormalMatchType()) || (isColorBomb(q) && p.isCouldNormalMatchType())) {
        return true;
    }
    const std::size_t a = swapZone_.index(c, r);
    const std::size_t b = swapZone_.index(qc, qr);
    std::swap(swapColour_[a], swapColour_[b]);
    bool counts = zoneChainAt(qc, qr) || zoneChainAt(c, r);
    if (!counts && level.config().Cof_MatchSquare == 2) {
        if (horizontal) {
            counts = zoneSquareAt(c, r, SC::SquareCorner_RightTop) ||
                     zoneSquareAt(c, r, SC::SquareCorner_RightBottom) ||
                     zoneSquareAt(qc, qr, SC::SquareCorner_LeftTop) ||
                     zoneSquareAt(qc, qr, SC::SquareCorner_LeftBottom);
        } else {
            counts = zoneSquareAt(c, r, SC::SquareCorner_LeftTop) ||
                     zoneSquareAt(c, r, SC::SquareCorner_RightTop) ||
                     zoneSquareAt(qc, qr, SC::SquareCorner_LeftBottom) ||
                     zoneSquareAt(qc, qr, SC::SquareCorner_RightBottom);
        }
    }
    std::swap(swapColour_[a], swapColour_[b]);
    return counts;
}

void MatchControl::detectPossibleSwaps() {
    possibleSwaps.clear();
    const BoardGlobals& g = level.boardGlobals();
    const bool doubleTaps = level.config().Cof_EffectWithColor == 2;
    const bool fences = level.ExistFenceThisRound;
    // The search only reads the board: one read of each cell serves every swap tried.
    takeSwapZone();
    for (std::int32_t r = g.MZ_StartRow; r <= g.MZ_EndRow; ++r) {
        for (std::int32_t c = g.MZ_StartColumn; c <= g.MZ_EndColumn; ++c) {
            Pieces* p = swapPieces_[swapZone_.index(c, r)];
            if (p == nullptr) {
                continue;
            }
            if (doubleTaps && p->couldSwapMatchDirectly() && !isColorBomb(*p)) {
                MatchSwap& tap = possibleSwaps.emplace_back();
                tap.PiecesA = PiecesRef(p);
                tap.clickMatch = true;
            }
            if (c < g.MZ_EndColumn) {
                Pieces* q = swapPieces_[swapZone_.index(c + 1, r)];
                if (q != nullptr &&
                    !(fences && level.checkItemFenceExist(c, r, MatchDefine::CoorDirection_Right)) &&
                    zoneSwapCounts(*p, *q, c, r, c + 1, r, true)) {
                    MatchSwap& swap = possibleSwaps.emplace_back();
                    swap.PiecesA = PiecesRef(p);
                    swap.PiecesB = PiecesRef(q);
                }
            }
            if (r < g.MZ_EndRow) {
                Pieces* q = swapPieces_[swapZone_.index(c, r + 1)];
                if (q != nullptr &&
                    !(fences && level.checkItemFenceExist(c, r, MatchDefine::CoorDirection_Top)) &&
                    zoneSwapCounts(*p, *q, c, r, c, r + 1, false)) {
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
