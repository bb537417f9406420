/*
 * Shows a multi-hit piece at its current level and answers each hit by the level left. The base
 * loads the matching sprite when the view gets its piece; each OnClear then loads the sprite of
 * the remaining level or, at zero, despawns the view. Names are SpritePrefix() plus the level, so
 * each level a piece can have needs its own sprite.
 */
#include "battle/views/PieceNormalLevels.h"

#include "battle/BattleObjectType.h"
#include "battle/EBattleOrderInLayer.h"

namespace m3 {
namespace {

constexpr std::int32_t levelLayer(EBattleOrderInLayer entry) {
    return static_cast<std::int32_t>(entry);
}

}  // namespace

void PieceNormalLevelsBase::HandleOnInitData(Pieces* pieces) {
    BasicNormalPiece::HandleOnInitData(pieces);
    if (pieces != nullptr)
        LoadSprite(_pieceSprite.get(), SpritePrefix() + std::to_string(pieces->ItemLevel()));
}

void PieceNormalLevelsBase::LoadLevelSprite(std::int32_t recordCurrentLevel) {
    const Pieces* pieces = GetPieces();
    // The live piece wins over the recorded level: with 1 recorded but 2 on the piece, a walnut
    // loads "Pieces_Walnut_2".
    const std::int32_t level = pieces != nullptr ? pieces->ItemLevel() : recordCurrentLevel;
    LoadSprite(_pieceSprite.get(), SpritePrefix() + std::to_string(level));
}

void PieceNormal_Liquorice::OnClear(const PieceClearData& /*data*/, std::int32_t /*realLevel*/,
                                    std::int32_t recordCurrentLevel) {
    const std::int32_t effectLayer = levelLayer(EBattleOrderInLayer::Effect_Liquorice);
    if (recordCurrentLevel == 0) {
        PlayParticle(toBattleObjectType(EBattleParticleType::Effect_Liquorice_1), effectLayer, {}, true, 0.0f,
                     true);
        PlayAudio("sfx_liquorice");
        Despawn(false);
        // Without this return the last hit would play its sound twice.
        return;
    }
    // At level 3 or more this block is skipped: the hit is heard, but sprite and particle are left
    // alone.
    if (recordCurrentLevel == 1 || recordCurrentLevel == 2) {
        LoadLevelSprite(recordCurrentLevel);
        PlayParticle(toBattleObjectType(EBattleParticleType::Effect_Liquorice_2_3), effectLayer, {}, true,
                     0.0f, true);
    }
    PlayAudio("sfx_liquorice");
}

void PieceNormal_Walnut::OnClear(const PieceClearData& /*data*/, std::int32_t /*realLevel*/,
                                 std::int32_t recordCurrentLevel) {
    PlayParticle(toBattleObjectType(EBattleParticleType::Effect_Walnut),
                 levelLayer(EBattleOrderInLayer::Effect_Walnut), {}, true, 0.0f, true);
    // A level above 2 adds no sound, yet the sprite below still changes.
    switch (recordCurrentLevel) {
        case 0: PlayAudio("sfx_pieces_walnut"); break;
        case 1: PlayAudio("sfx_pieces_walnut2"); break;
        case 2: PlayAudio("sfx_pieces_walnut3"); break;
        default: break;
    }
    if (recordCurrentLevel > 0)
        LoadLevelSprite(recordCurrentLevel);
    else
        Despawn(false);
}

void PieceNormal_JadeRock::OnClear(const PieceClearData& /*data*/, std::int32_t /*realLevel*/,
                                   std::int32_t recordCurrentLevel) {
    PlayParticle(toBattleObjectType(EBattleParticleType::Effect_Walnut),
                 levelLayer(EBattleOrderInLayer::Effect_Walnut), {}, true, 0.0f, true);
    // Unlike the walnut, no sound is started here.
    if (recordCurrentLevel > 0)
        LoadLevelSprite(recordCurrentLevel);
    else
        Despawn(false);
}

}  // namespace m3
