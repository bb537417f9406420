/*
 * Answers what kind of exchange two pieces make, from their types and effects. The questions read
 * both refs anew and go through null-tolerant helpers, so the answer can change if a piece is
 * deleted during the swap. The answers overlap: two Color pieces satisfy isContainColorPieces as
 * well as isColorEffectWithColorEffect, so a caller that branches on them should ask the narrower
 * question first.
 */
#include "engine/board/MatchSwap.h"

namespace m3 {

namespace {

bool carries(const Pieces* pieces, PiecesEffectType effect) {
    return pieces != nullptr && pieces->getEffectType() == effect;
}

bool carriesFishLineOrBomb(const Pieces* pieces) {
    return pieces != nullptr && pieces->isNormalEffectPieces();
}

bool isPlainType(const Pieces* pieces) {
    return pieces != nullptr && pieces->isCouldNormalMatchType();
}

}  // namespace

MatchSwap::MatchSwap(Pieces* piecesA, Pieces* piecesB, std::int32_t fromColumn, std::int32_t fromRow,
                     std::int32_t toColumn, std::int32_t toRow)
    : PiecesA(piecesA), PiecesB(piecesB), posA(fromColumn, fromRow), posB(toColumn, toRow) {}

// Starts from a default swap, so the step, timer, flags and aim data are left behind; a field
// added to the class is not carried over unless it is assigned here.
MatchSwap MatchSwap::copyOf(const MatchSwap& other) {
    MatchSwap swap;
    swap.PiecesA = other.PiecesA;
    swap.PiecesB = other.PiecesB;
    swap.posA = other.posA;
    swap.posB = other.posB;
    return swap;
}

bool MatchSwap::isSamePiecesType() const {
    const Pieces* a = PiecesA.get();
    const Pieces* b = PiecesB.get();
    // Two absent pieces do not count as the same.
    return a != nullptr && b != nullptr && a->PiecesType == b->PiecesType &&
           a->getEffectType() == b->getEffectType();
}

bool MatchSwap::isBothEffectPiecesSwapMatch() const {
    const Pieces* a = PiecesA.get();
    const Pieces* b = PiecesB.get();
    return a != nullptr && b != nullptr && a->couldSwapMatchDirectly() && b->couldSwapMatchDirectly();
}

bool MatchSwap::isDoubleClickEffect() const {
    const Pieces* a = PiecesA.get();
    const Pieces* b = PiecesB.get();
    // The two null tests are equal when both pieces are present or both are absent. Once one piece
    // of a pair is deleted they differ, and the survivor is judged alone.
    if ((a == nullptr) == (b == nullptr)) {
        return false;  // both or neither present
    }
    return carriesFishLineOrBomb(a != nullptr ? a : b);
}

bool MatchSwap::isContainColorPieces() const {
    return carries(PiecesA.get(), PiecesEffectType::PiecesEffect_Color) ||
           carries(PiecesB.get(), PiecesEffectType::PiecesEffect_Color);
}

bool MatchSwap::isColorEffectWithNormalEffect() const {
    const Pieces* a = PiecesA.get();
    const Pieces* b = PiecesB.get();
    // Both orders are tried because either cell may hold the Color piece.
    return (carries(a, PiecesEffectType::PiecesEffect_Color) && carriesFishLineOrBomb(b)) ||
           (carries(b, PiecesEffectType::PiecesEffect_Color) && carriesFishLineOrBomb(a));
}

bool MatchSwap::isColorEffectWithNormalPieces() const {
    const Pieces* a = PiecesA.get();
    const Pieces* b = PiecesB.get();
    return (carries(a, PiecesEffectType::PiecesEffect_Color) && isPlainType(b)) ||
           (carries(b, PiecesEffectType::PiecesEffect_Color) && isPlainType(a));
}

bool MatchSwap::isColorEffectWithColorEffect() const {
    return carries(PiecesA.get(), PiecesEffectType::PiecesEffect_Color) &&
           carries(PiecesB.get(), PiecesEffectType::PiecesEffect_Color);
}

}  // namespace m3
