/*
 * Keeps the balloon's single sprite in order and clears it by an immediate despawn, with no sound
 * or particle started here.
 */
#include "battle/views/PieceNormal_Balloon.h"

#include "ui/effects/ParticleEntity.h"

namespace m3 {

void PieceNormal_Balloon::remapReferences(const plat::RefRemap& remap) {
    NormalPieceBase::remapReferences(remap);
    _pieceSprite = remap(_pieceSprite);
    _outlineEffect = remap(_outlineEffect);
}

void PieceNormal_Balloon::OnSetSortingOrder(std::int32_t sortingOrder, bool /*multiplication*/) {
    // The caller's flag is ignored: the setter gets true each time.
    SetRendererSortingOrder(_pieceSprite.get(), sortingOrder, true);
}

void PieceNormal_Balloon::OnClear(const PieceClearData& /*data*/, std::int32_t /*realLevel*/,
                                  std::int32_t /*recordCurrentLevel*/) {
    Despawn(false);
}

}  // namespace m3
