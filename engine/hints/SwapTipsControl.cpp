/*
 * Picks a swap to suggest by playing each candidate on the real board, looking for the chain each
 * moved piece completes, then undoing it and ranking the results. computeHint runs these trials
 * through trySwapGetMatchChain and findMatchChain and leaves its choice in recordMatchSwap and
 * recordMatchChain. handleMatchChainTips posts that choice until clearDataIntoMatch drops it. The
 * three run buffers are scratch space refilled by each search. Hint, auto-play and single-cell
 * searches each have their own pool, so one does not overwrite chains another still uses.
 */
#include "engine/hints/SwapTipsControl.h"

#include "engine/board/MatchChain.h"
#include "engine/board/MatchDataPool.h"
#include "engine/board/MatchDefine.h"
#include "engine/core/EngineContext.h"
#include "engine/core/EngineMessages.h"
#include "engine/core/MatchConfig.h"
#include "engine/core/MsgDispatch.h"
#include "engine/match/MatchControl.h"

#include <algorithm>

namespace m3 {

namespace {

using MD = MatchDefine;

// Shortest straight run that counts as a match, the starting piece included.
constexpr std::size_t kMinRun = 3;

}  // namespace

// (right, bottom-right, bottom), (bottom, bottom-left, left), (left, top-left, top),
// (top, top-right, right).
const std::array<std::array<CoordinateInt, 3>, 4> SwapTipsControl::checkSquareMatchOffsetList{{
    {MD::CoorDirection_Right, MD::CoorDirection_BottomRight, MD::CoorDirection_Bottom},
    {MD::CoorDirection_Bottom, MD::CoorDirection_BottomLeft, MD::CoorDirection_Left},
    {MD::CoorDirection_Left, MD::CoorDirection_TopLeft, MD::CoorDirection_Top},
    {MD::CoorDirection_Top, MD::CoorDirection_TopRight, MD::CoorDirection_Right},
}};

// The pool grows only when the chains it has are all handed out. It stores pointers, so growth
// leaves chains handed out earlier at the same address.
MatchChain& SwapTipsControl::ChainPool::take() {
    if (used_ == chains_.size()) {
        chains_.push_back(std::make_unique<MatchChain>());
    }
    MatchChain& chain = *chains_[used_++];
    chain.reset();
    return chain;
}

SwapTipsControl::SwapTipsControl(MatchDataPool& level, MatchControl& matchControl)
    : level(level), matchControl(matchControl) {}

SwapTipsControl::~SwapTipsControl() {
    clearDataIntoMatch();
}

// The first test that holds decides: two special pieces give 100 even when one of them is a colour
// bomb or the swap is marked clickMatch.
std::int32_t SwapTipsControl::getMatchSwapPriority(const MatchSwap& swap) {
    if (swap.isBothEffectPiecesSwapMatch()) {
        return 100;
    }
    if (swap.isContainColorPieces()) {
        return 99;
    }
    return swap.clickMatch ? 0 : 98;
}

std::int32_t SwapTipsControl::getCombineEffectPriority(PiecesEffectType effect) {
    switch (effect) {
        case PiecesEffectType::PiecesEffect_Fish: return 1;
        case PiecesEffectType::PiecesEffect_Vertical:
        case PiecesEffectType::PiecesEffect_Horizontal: return 2;
        case PiecesEffectType::PiecesEffect_Bomb: return 3;
        case PiecesEffectType::PiecesEffect_Color: return 4;
        default: return 0;
    }
}

void SwapTipsControl::clearDataIntoMatch() {
    if (!recordMatchSwap && recordMatchChain == nullptr) {
        return;
    }
    // The candidates go before their pool is released, so no entry is left pointing at a chain
    // that may be refilled.
    allEnabelMatchChainList.clear();
    hintChains_.release();
    recordMatchSwap.reset();
    recordMatchChain = nullptr;
}

void SwapTipsControl::handleMatchChainTips() {
    if (!recordMatchSwap && recordMatchChain == nullptr) {
        computeHint();
    }
    if (!recordMatchSwap) {
        return;  // no possible swap: nothing to hint
    }
    MsgSwapTipsInfo msg;
    // Both pointers lead to data this control owns, so they hold only while the hint is
    // remembered.
    msg.matchSwap = &*recordMatchSwap;
    msg.matchChain = recordMatchChain;
    level.context().msgDispatch().postMsg(msg.MsgType, msg);
}

void SwapTipsControl::computeHint() {
    allEnabelMatchChainList.clear();
    hintChains_.release();
    std::vector<MatchSwap>& possibleSwaps = matchControl.possibleSwaps;
    for (MatchSwap& swap : possibleSwaps) {
        // A double tap is not tried here unless both pieces are special. It stays in
        // possibleSwaps, where the fallback below can still pick it if nothing ranks higher.
        if (!swap.clickMatch || swap.isBothEffectPiecesSwapMatch()) {
            trySwapGetMatchChain(swap);
        }
    }
    if (allEnabelMatchChainList.empty()) {
        if (possibleSwaps.empty()) {
            return;
        }
        // Swaps exist but none completes a chain: the best-ranked swap is hinted alone, and
        // recordMatchChain stays null.
        sortPossibleSwapsByPriority();
        recordMatchSwap = possibleSwaps.front();
        return;
    }
    // Stable: among equal chains the first found (the earlier swap, piece A before B) wins.
    std::stable_sort(allEnabelMatchChainList.begin(), allEnabelMatchChainList.end(),
                     [](const ChainWithSwap& a, const ChainWithSwap& b) {
                         const std::int32_t rankA = getCombineEffectPriority(a.chain->CreateEffectType);
                         const std::int32_t rankB = getCombineEffectPriority(b.chain->CreateEffectType);
                         // Rank decides before size: a bomb chain (3) goes ahead of a line chain
                         // (2) of any length, while of two bomb chains one of 6 pieces goes ahead
                         // of one of 5.
                         if (rankA != rankB) {
                             return rankA > rankB;
                         }
                         return a.chain->getPiecesList().size() > b.chain->getPiecesList().size();
                     });
    ChainWithSwap& best = allEnabelMatchChainList.front();
    // The list is sorted, so rank 0 at the front means no candidate creates a special piece. Only
    // then may a swap of two special pieces take the hint. front() is valid because the candidates
    // came from entries of possibleSwaps.
    if (getCombineEffectPriority(best.chain->CreateEffectType) == 0) {
        sortPossibleSwapsByPriority();
        if (possibleSwaps.front().isBothEffectPiecesSwapMatch()) {
            recordMatchSwap = possibleSwaps.front();
            return;
        }
    }
    // The candidate holds its own copy of the swap, so reordering possibleSwaps above does not
    // change what is recorded here.
    recordMatchSwap = best.swap;
    recordMatchChain = best.chain;
}

void SwapTipsControl::sortPossibleSwapsByPriority() {
    std::vector<MatchSwap>& possibleSwaps = matchControl.possibleSwaps;
    std::stable_sort(possibleSwaps.begin(), possibleSwaps.end(), [](const MatchSwap& a, const MatchSwap& b) {
        return getMatchSwapPriority(a) > getMatchSwapPriority(b);
    });
}

void SwapTipsControl::trySwapGetMatchChain(MatchSwap& swap) {
    Pieces* a = swap.PiecesA.get();
    Pieces* b = swap.PiecesB.get();
    if (a == nullptr || b == nullptr) {
        return;  // not an exchange of two pieces
    }
    // Marks where this swap's candidates begin. With 3 already listed and both pieces completing a
    // chain, entries 3 and 4 are new and receive the swap once it is undone, so the stored copy
    // describes the board as it stands.
    const std::size_t first = allEnabelMatchChainList.size();
    level.performSwap(swap);
    for (Pieces* moved : {a, b}) {
        if (MatchChain* chain = findMatchChain(moved->Column, moved->Row, hintChains_)) {
            allEnabelMatchChainList.push_back({chain, {}});
        }
    }
    level.performSwap(swap);  // undone, the swap's cells too
    for (std::size_t i = first; i < allEnabelMatchChainList.size(); ++i) {
        allEnabelMatchChainList[i].swap = swap;
    }
}

void SwapTipsControl::tryGetMatchChainWithSwap(MatchSwap& swap, std::vector<MatchChain*>& matchChainList) {
    // Released before the early returns, so chains from the previous call are given up even when
    // this one adds nothing. A caller that reuses its list must empty it first.
    aiChains_.release();
    if (swap.clickMatch || swap.isBothEffectPiecesSwapMatch()) {
        return;
    }
    Pieces* a = swap.PiecesA.get();
    Pieces* b = swap.PiecesB.get();
    if (a == nullptr || b == nullptr) {
        return;
    }
    level.performSwap(swap);
    for (Pieces* moved : {a, b}) {
        if (MatchChain* chain = findMatchChain(moved->Column, moved->Row, aiChains_)) {
            // Has to happen before the second performSwap, which puts the pieces back in their old
            // cells.
            chain->recordPiecesPos();  // the cells after the swap
            matchChainList.push_back(chain);
        }
    }
    level.performSwap(swap);
}

MatchChain* SwapTipsControl::getMatchChainAtColumnRow(std::int32_t column, std::int32_t row) {
    cellChains_.release();
    return findMatchChain(column, row, cellChains_);
}

// A piece of another type and a cell without a matchable piece both answer null, so either one
// ends a run or spoils a square.
Pieces* SwapTipsControl::normalMatchPieces(std::int32_t column, std::int32_t row, PiecesType type) const {
    Pieces* pieces = level.getPiecesWithPos(column, row);
    return matchControl.piecesCouldMatchByNormal(pieces, false) && pieces->PiecesType == type ? pieces
                                                                                              : nullptr;
}

// The first cell is tested too, so callers start beside their own piece to avoid adding it twice.
// The zone limits are inclusive and are checked before the cell is looked up.
void SwapTipsControl::walkRun(std::int32_t column, std::int32_t row, CoordinateInt step, PiecesType type,
                              std::vector<Pieces*>& run) const {
    const BoardGlobals& g = level.boardGlobals();
    for (;
         column >= g.MZ_StartColumn && column <= g.MZ_EndColumn && row >= g.MZ_StartRow && row <= g.MZ_EndRow;
         column += step.column, row += step.row) {
        Pieces* pieces = normalMatchPieces(column, row, type);
        if (pieces == nullptr) {
            return;
        }
        run.push_back(pieces);
    }
}

MatchChain* SwapTipsControl::findMatchChain(std::int32_t column, std::int32_t row, ChainPool& pool) {
    Pieces* p = level.getPiecesWithPos(column, row);
    if (!matchControl.piecesCouldMatchByNormal(p, false)) {
        return nullptr;
    }
    const PiecesType type = p->PiecesType;
    std::vector<Pieces*>& horizontal = piecesRecordInChainHorizontal;
    std::vector<Pieces*>& vertical = piecesRecordInChainVertical;
    std::vector<Pieces*>& square = piecesRecordInChainSquare;

    // The run starts with the piece itself and grows both ways. For a piece in column 4 with its
    // type in columns 2, 3 and 5, the run has 4 pieces. A run below 3 is emptied, so later each
    // size is either 0 or at least 3.
    horizontal.assign(1, p);
    walkRun(column - 1, row, MD::CoorDirection_Left, type, horizontal);
    walkRun(column + 1, row, MD::CoorDirection_Right, type, horizontal);
    if (horizontal.size() < kMinRun) {
        horizontal.clear();
    }
    vertical.assign(1, p);
    walkRun(column, row - 1, MD::CoorDirection_Bottom, type, vertical);
    walkRun(column, row + 1, MD::CoorDirection_Top, type, vertical);
    if (vertical.size() < kMinRun) {
        vertical.clear();
    }

    square.clear();
    // Sizes are 0 or at least 3, so a sum of at most 3 means no run or a single run of exactly 3.
    // A run of 4, or two crossing runs (3 + 3 = 6), rules the square out.
    if (level.config().Cof_MatchSquare == 2 && horizontal.size() + vertical.size() <= kMinRun) {
        for (const std::array<CoordinateInt, 3>& partners : checkSquareMatchOffsetList) {
            for (const CoordinateInt& offset : partners) {
                const std::int32_t c = column + offset.column;
                const std::int32_t r = row + offset.row;
                Pieces* partner =
                    level.isMatchZoneColumnRow(c, r, true) ? normalMatchPieces(c, r, type) : nullptr;
                if (partner == nullptr) {
                    break;
                }
                square.push_back(partner);
            }
            // Three partners make the square complete, and the piece itself becomes the fourth.
            // The first complete square wins; a partial one is emptied before the next is tried.
            if (square.size() == partners.size()) {
                square.push_back(p);
                break;
            }
            square.clear();
        }
    }
    if (horizontal.empty() && vertical.empty() && square.empty()) {
        return nullptr;
    }

    // Taken only once a match is certain, so a failed search uses up no chain.
    MatchChain& chain = pool.take();
    chain.addPieces(*p);
    for (const std::vector<Pieces*>* list : {&horizontal, &vertical, &square}) {
        for (Pieces* pieces : *list) {
            // The lists overlap, as each one that is not empty contains the starting piece. Two
            // runs of 3 crossing there give 5 pieces, not 6.
            if (!chain.isPiecesExist(*pieces)) {
                chain.addPieces(*pieces);
            }
        }
    }
    chain.ChainPiecesType = type;

    const std::size_t h = horizontal.size();
    const std::size_t v = vertical.size();
    using PE = PiecesEffectType;
    // A square is present only when no run exceeds 3 and the runs do not cross, so testing it
    // first never hides a stronger effect.
    if (!square.empty()) {
        chain.CreateEffectType = PE::PiecesEffect_Fish;
    } else if (h >= 5 || v >= 5) {
        // Tested before the crossing case: 5 across with 3 down gives the colour effect, not a
        // bomb.
        chain.CreateEffectType = PE::PiecesEffect_Color;
    } else if (h >= kMinRun && v >= kMinRun) {
        chain.CreateEffectType = PE::PiecesEffect_Bomb;
    } else if (h == 4) {
        // The effect lies across the run: 4 in a row creates the vertical one, 4 in a column the
        // horizontal one.
        chain.CreateEffectType = PE::PiecesEffect_Vertical;
    } else if (v == 4) {
        chain.CreateEffectType = PE::PiecesEffect_Horizontal;
    } else {
        chain.CreateEffectType = PE::PiecesEffect_None;
    }
    return &chain;
}

}  // namespace m3
