#pragma once

#include "engine/core/CoordinateInt.h"
#include "engine/match/CreateRoundMatch.h"
#include "engine/match/HandleRoundMatch.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace m3 {

class BlockBase;
class MatchControl;
class MatchDataPool;
class Pieces;

// EliminateChainRoundControl: hits the neighbours of a normal chain right after the chain is set
// off (MatchType_NormalRound). Owned by the match control, which it sets pieces and items off
// through. Each neighbour cell is hit once per chain, whatever number of the chain's pieces
// touch it; the element on the cell decides whether it takes the hit.
//
// Allocation: the neighbour lists are reused members.
class EliminateChainRoundControl {
public:
    // Both outlive the control (the match control owns it).
    EliminateChainRoundControl(MatchDataPool& level, MatchControl& matchControl);

    // Hits every neighbour of the chain's cells, in the chain's order, with one new match id.
    void handleChainRoundEliminate(const std::vector<CreateRoundMatch>& createRoundMatchList);
    // Appends the chain's neighbour cells (not chain cells, each once) with the colour of the
    // chain piece that reached each first. Fences block when the turn has fences.
    void getHandleRoundMatchWithCreate(const std::vector<CreateRoundMatch>& createRoundMatchList,
                                       std::vector<HandleRoundMatch>& handleRoundMatchList);
    // Hits one neighbour cell; the element hit or the one that stopped the hit, or null.
    BlockBase* fixedPosHappenChainRoundEliminate(const HandleRoundMatch& handleRound, std::uint64_t matchID);

    static bool checkRoundMatchContainPos(const std::vector<CreateRoundMatch>& list, CoordinateInt pos);
    static bool checkRoundMatchContainPos(const std::vector<HandleRoundMatch>& list, CoordinateInt pos);
    // Liquorice, shells, coins and level-1 jade rocks take chain neighbour hits, unless swapping.
    static bool isPiecesByChainRoundEliminate(const Pieces& pieces);

    // Sizes the reused lists for a board of this many cells, so play does not grow them.
    void reserveFor(std::size_t cells);

protected:
    MatchDataPool& level;
    MatchControl& matchControl;

private:
    // The mark of a new listing: every entry of listMarks_ differs from it.
    std::uint32_t takeListMark(std::size_t cells);

    std::vector<HandleRoundMatch> handleRoundMatchList_;  // reused per chain
    std::vector<CoordinateInt> roundPosList_;             // debug builds: checks the neighbour walk
    // Per match-zone cell (column-major), the mark of the listing that holds it, as a chain cell
    // or a neighbour already listed: one test per neighbour in place of a search of both lists.
    std::vector<std::uint32_t> listMarks_;
    std::uint32_t listMark_ = 0;
};

}  // namespace m3
