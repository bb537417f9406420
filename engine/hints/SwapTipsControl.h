#pragma once

#include "engine/blocks/Pieces.h"
#include "engine/board/MatchSwap.h"
#include "engine/core/BaseControl.h"
#include "engine/core/CoordinateInt.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace m3 {

class MatchChain;
class MatchControl;
class MatchDataPool;

// SwapTipsControl: chooses the swap to hint and keeps repeating it until the board moves. Owned
// by the director for the whole level, outside its list of per-turn controls.
//
// The hint prefers the swap whose chain creates the strongest special piece (colour bomb, bomb,
// line piece, fish), a bigger chain among equals; without such a chain a swap of two special
// pieces comes first. Every trial swap is undone before the next, so the board is unchanged when
// a call returns. Choosing a hint may reorder the match control's list of possible swaps (by
// swap rank, stable); it keeps that order until the list is rebuilt. No random draws.
//
// Chains come from pools the control keeps and reuses from search to search; a chain handed out
// stays valid until the pool it came from is reused (named beside each call).
class SwapTipsControl : public BaseControl {
public:
    SwapTipsControl(MatchDataPool& level, MatchControl& matchControl);
    ~SwapTipsControl() override;

    // Computes the hint if none is remembered, then posts Msg_SwapTipsInfo with the remembered
    // swap and chain (a new message on every call). With no possible swap there is no hint:
    // nothing is remembered and nothing is posted.
    void handleMatchChainTips();
    // Forgets the remembered hint and its candidate chains (the board starts matching).
    void clearDataIntoMatch();

    // The chain the piece in the cell would complete where it stands, or null; valid until the
    // next call.
    MatchChain* getMatchChainAtColumnRow(std::int32_t column, std::int32_t row);
    // Tries the swap on the board (then undoes it): each chain found at piece A's and then piece
    // B's new cell becomes a candidate of the hint.
    void trySwapGetMatchChain(MatchSwap& swap);
    // For the auto-play chooser: the chains the swap makes, each with its cells as they would be
    // after the swap, appended to matchChainList. Nothing for double taps and for swaps of two
    // special pieces. The chains are valid until the next call of this operation.
    void tryGetMatchChainWithSwap(MatchSwap& swap, std::vector<MatchChain*>& matchChainList);

    // 100 two special pieces, 99 with a colour bomb, 0 a double tap, 98 any other swap.
    static std::int32_t getMatchSwapPriority(const MatchSwap& swap);
    // The rank of a created effect: colour bomb 4, bomb 3, lines 2, fish 1, none 0.
    static std::int32_t getCombineEffectPriority(PiecesEffectType effect);

    // The remembered hint (null while none is).
    const MatchSwap* getRecordMatchSwap() const { return recordMatchSwap ? &*recordMatchSwap : nullptr; }
    const MatchChain* getRecordMatchChain() const { return recordMatchChain; }  // null: no chain

private:
    // A pool of chains reused from search to search; take() hands out the next reset chain.
    class ChainPool {
    public:
        MatchChain& take();
        void release() { used_ = 0; }  // every chain handed out may be reused

    private:
        std::vector<std::unique_ptr<MatchChain>> chains_;
        std::size_t used_ = 0;
    };

    // The chain finder: the chain the piece in the cell completes where it stands (taken from
    // pool), or null.
    MatchChain* findMatchChain(std::int32_t column, std::int32_t row, ChainPool& pool);
    // Appends to run the pieces of type from (column, row) on, step by step, while they can join
    // a normal match; stops at the end of the match zone.
    void walkRun(std::int32_t column, std::int32_t row, CoordinateInt step, PiecesType type,
                 std::vector<Pieces*>& run) const;
    Pieces* normalMatchPieces(std::int32_t column, std::int32_t row, PiecesType type) const;
    void sortPossibleSwapsByPriority();
    void computeHint();

    MatchDataPool& level;
    MatchControl& matchControl;
    std::optional<MatchSwap> recordMatchSwap;  // a copy: the possible-swap list may be rebuilt
    MatchChain* recordMatchChain = nullptr;    // from hintChains_
    // Candidate chains in the order found, each with the swap that makes it.
    struct ChainWithSwap {
        MatchChain* chain = nullptr;
        MatchSwap swap;
    };
    std::vector<ChainWithSwap> allEnabelMatchChainList;
    ChainPool hintChains_;
    ChainPool aiChains_;
    ChainPool cellChains_;
    std::vector<Pieces*> piecesRecordInChainHorizontal;
    std::vector<Pieces*> piecesRecordInChainVertical;
    std::vector<Pieces*> piecesRecordInChainSquare;
    // The four 2 x 2 squares around a cell: the three partners of each, as offsets (top = row + 1).
    static const std::array<std::array<CoordinateInt, 3>, 4> checkSquareMatchOffsetList;
};

}  // namespace m3
