/*
 * Clears coins and collectables alike whatever the clear data or levels say: the view despawns
 * first, then a vibration or sound follows.
 */
#include "battle/views/PieceNormalPlain.h"

namespace m3 {

void PieceNormal_Coin::OnClear(const PieceClearData& /*data*/, std::int32_t /*realLevel*/,
                               std::int32_t /*recordCurrentLevel*/) {
    Despawn(false);
    SingleLightVibrate();
}

void PieceNormalCollectBase::OnClear(const PieceClearData& /*data*/, std::int32_t /*realLevel*/,
                                     std::int32_t /*recordCurrentLevel*/) {
    Despawn(false);
    PlayAudio("sfx_collecta");
}

}  // namespace m3
