#pragma once

#include "engine/blocks/Pieces.h"
#include "engine/core/CoordinateInt.h"
#include "engine/core/MatchTypeEnum.h"
#include "engine/core/PiecesType.h"

#include <cstdint>
#include <vector>

namespace m3 {

// MatchChain: one group of same-type pieces found by match detection: its shape, colour,
// the effect it would create and the piece receiving it, its combo number within the turn and
// the cell where its score is shown. Pieces deleted meanwhile read as absent and are skipped.
class MatchChain {
public:
    std::vector<PiecesRef>& getPiecesList() { return _piecesList; }
    const std::vector<PiecesRef>& getPiecesList() const { return _piecesList; }
    std::vector<PiecesRef>& getSamePiecesCombineOther() { return _samePiecesCombineOther; }
    std::vector<CoordinateInt>& getPiecesPosList() { return _piecesPosList; }

    void addPieces(Pieces& pieces) { _piecesList.emplace_back(&pieces); }  // no duplicate test
    bool isPiecesExist(const Pieces& pieces) const;
    void addSamePiecesCombineOther(Pieces& pieces) { _samePiecesCombineOther.emplace_back(&pieces); }

    void recordPiecesPos();  // refills the position list with each piece's cell, in list order

    // The highest piece, the leftmost among equals; worked out on the first call and then kept
    // even if the pieces change. (-1, -1) for an empty chain, which tries again next time.
    CoordinateInt getShowScorePos();
    Pieces* getFarLeftBottomPieces() const;  // lowest row, then smallest column, then earliest
    Pieces* getTargetBalloonPieces() const;  // the piece a balloon chain explodes from, or null
    bool existMovingPieces() const;          // some piece is dropping
    // Clears the mission, skill and collect marks of every piece, then empties the list. Called
    // after the chains have been posted.
    void clearPiecesStatus();
    // Back to a fresh chain (the defaults, empty lists, no score cell), keeping the lists'
    // storage, so detection can reuse chain objects from frame to frame.
    void reset();

    // ---- Fields ----
    m3::ChainType ChainType = ChainType::ChainType_None;
    PiecesType ChainPiecesType = PiecesType::PiecesType_None;
    // Filled by the swap-hint search for the chains it predicts; match resolution works the
    // effect out itself.
    PiecesEffectType CreateEffectType = PiecesEffectType::PiecesEffect_None;
    PiecesRef CombineEffectPieces;  // receives the created effect
    std::int32_t MatchBouns = 1;    // combo number within the turn; multiplies the chain's score

private:
    std::vector<PiecesRef> _piecesList;
    std::vector<PiecesRef> _samePiecesCombineOther;
    std::vector<CoordinateInt> _piecesPosList;
    CoordinateInt showScorePos{-1, -1};
};

}  // namespace m3
