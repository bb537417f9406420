/*
 * Answers questions about one group of matched pieces by walking its list of checked references. A
 * reference whose piece is gone yields null and is passed over, so results cover just the pieces
 * still alive. Marks on the pieces are cleared through the list, so clearPiecesStatus has to run
 * before reset, which empties the list without touching them.
 */
#include "engine/board/MatchChain.h"

#include <algorithm>

namespace m3 {

bool MatchChain::isPiecesExist(const Pieces& pieces) const {
    return std::any_of(_piecesList.begin(), _piecesList.end(),
                       [&pieces](const PiecesRef& ref) { return ref.get() == &pieces; });
}

// The result can be shorter than the piece list, since deleted pieces leave no entry, so the two
// must not be paired by index.
void MatchChain::recordPiecesPos() {
    _piecesPosList.clear();
    for (const PiecesRef& ref : _piecesList) {
        if (const Pieces* pieces = ref.get()) {
            _piecesPosList.emplace_back(pieces->Column, pieces->Row);
        }
    }
}

CoordinateInt MatchChain::getShowScorePos() {
    // A cell found earlier is returned as it stands; reset is what makes the search run again.
    if (showScorePos.column != -1 && showScorePos.row != -1) {
        return showScorePos;
    }
    bool first = true;
    for (const PiecesRef& ref : _piecesList) {
        const Pieces* pieces = ref.get();
        if (pieces == nullptr) {
            continue;
        }
        // With pieces at (2,5), (1,5) and (4,3), the first is taken, the second replaces it on the
        // smaller column, and the third loses on its row.
        if (first || pieces->Row > showScorePos.row ||
            (pieces->Row == showScorePos.row && pieces->Column < showScorePos.column)) {
            showScorePos = CoordinateInt(pieces->Column, pieces->Row);
            first = false;
        }
    }
    return showScorePos;
}

Pieces* MatchChain::getFarLeftBottomPieces() const {
    Pieces* best = nullptr;
    for (const PiecesRef& ref : _piecesList) {
        Pieces* pieces = ref.get();
        if (pieces == nullptr) {
            continue;
        }
        if (best == nullptr || pieces->Row < best->Row ||
            (pieces->Row == best->Row && pieces->Column < best->Column)) {
            best = pieces;
        }
    }
    return best;
}

Pieces* MatchChain::getTargetBalloonPieces() const {
    if (ChainPiecesType != PiecesType::PiecesType_Balloon) {
        return nullptr;
    }
    // The receiving piece wins without the match state test applied below.
    if (Pieces* combine = CombineEffectPieces.get()) {
        return combine;
    }
    Pieces* nearest = nullptr;
    for (const PiecesRef& ref : _piecesList) {
        Pieces* pieces = ref.get();
        if (pieces == nullptr || pieces->isMatchStateNone()) {
            continue;
        }
        if (pieces->CombineFirst) {
            return pieces;  // the piece the player moved
        }
        // Column plus row ranks the rest: (3,1) gives 4 and beats (0,5) with 5. On equal sums the
        // earlier piece stays.
        if (nearest == nullptr || pieces->Column + pieces->Row < nearest->Column + nearest->Row) {
            nearest = pieces;
        }
    }
    return nearest;
}

bool MatchChain::existMovingPieces() const {
    return std::any_of(_piecesList.begin(), _piecesList.end(), [](const PiecesRef& ref) {
        const Pieces* pieces = ref.get();
        return pieces != nullptr && pieces->DropState == DropState::DropState_Dropping;
    });
}

void MatchChain::clearPiecesStatus() {
    for (const PiecesRef& ref : _piecesList) {
        if (Pieces* pieces = ref.get()) {
            pieces->MatchCompleteMission = false;
            pieces->MatchCompleteSkillCollect = false;
            pieces->ChainMatchBeResist = false;
            pieces->CompleteElementCollectType = MyElement::Ele_None;
            pieces->CompleteElementCollectID = 0;
        }
    }
    // The recorded cells and the score cell outlive this call.
    _piecesList.clear();
}

void MatchChain::reset() {
    ChainType = ChainType::ChainType_None;
    ChainPiecesType = PiecesType::PiecesType_None;
    CreateEffectType = PiecesEffectType::PiecesEffect_None;
    CombineEffectPieces.reset();
    MatchBouns = 1;
    _piecesList.clear();
    _samePiecesCombineOther.clear();
    _piecesPosList.clear();
    showScorePos = CoordinateInt{-1, -1};
}

}  // namespace m3
