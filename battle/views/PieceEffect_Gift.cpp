/*
 * Dresses a gift piece in the sprite, glow and outline of its colour, and on a clear plays that
 * colour's burst and a sound before despawning. The colour is read from the piece each time, with
 * none assumed when the piece is gone.
 */
#include "battle/views/PieceEffect_Gift.h"

#include "battle/BattleObjectType.h"
#include "battle/EBattleOrderInLayer.h"
#include "battle/views/PieceNormalColour.h"

namespace m3 {
namespace {

PiecesType colourOf(const Pieces* pieces) {
    return pieces != nullptr ? pieces->PiecesType.get() : PiecesType::PiecesType_None;
}

}  // namespace

void PieceEffect_Gift::HandleOnInitData(Pieces* pieces) {
    BasicNormalPiece::HandleOnInitData(pieces);
    LoadSprite();
}

void PieceEffect_Gift::LoadSprite() {
    const std::string letter = PieceNormalColourBase::ColourLetter(colourOf(GetPieces()));
    // A colour without a letter leaves all three sprites as they were.
    if (letter.empty()) return;
    const std::string name = "Effect_Gift_" + letter;
    BattleEntityBase::LoadSprite(_pieceSprite.get(), name);
    BattleEntityBase::LoadSprite(_pieceOuterGlowSprite.get(), name + "_Glow");
    BattleEntityBase::LoadSprite(_pieceOutlineSprite.get(), name + "_Outline");
}

// Only the piece sprite is reordered; the parent version is not called.
void PieceEffect_Gift::OnSetSortingOrder(std::int32_t sortingOrder, bool /*multiplication*/) {
    SetRendererSortingOrder(_pieceSprite.get(), sortingOrder, true);
}

void PieceEffect_Gift::OnClear(const PieceClearData& /*data*/, std::int32_t /*realLevel*/,
                               std::int32_t /*recordCurrentLevel*/) {
    const PiecesType colour = colourOf(GetPieces());
    // The letter test also guards the offset below, which relies on the particle kinds following
    // the colour order: offset 1 gives Effect_Giftbox_A + 1. Without a letter, the sound and
    // despawn still happen.
    if (!PieceNormalColourBase::ColourLetter(colour).empty()) {
        const BattleObjectType burst = toBattleObjectType(EBattleParticleType::Effect_Giftbox_A) +
                                       static_cast<std::int32_t>(colour) -
                                       static_cast<std::int32_t>(PiecesType::PiecesType_A);
        PlayParticle(burst, static_cast<std::int32_t>(EBattleOrderInLayer::Effect_Giftbox), {}, true, 0.0f,
                     true);
    }
    PlayAudio("sfx_giftbox_match");
    Despawn(false);
}

}  // namespace m3
