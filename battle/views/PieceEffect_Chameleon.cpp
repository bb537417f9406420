#include "battle/views/PieceEffect_Chameleon.h"

#include "battle/views/PieceNormalColour.h"

#include "engine/blocks/Pieces.h"

namespace m3 {

std::string PieceEffect_Chameleon::SpriteName(PiecesType colour) {
    const std::string letter = PieceNormalColourBase::ColourLetter(colour);
    return letter.empty() ? "" : "Effect_Chameleon_" + letter;
}

std::string PieceEffect_Chameleon::OutlineName(PiecesType colour) {
    const std::string sprite = SpriteName(colour);
    return sprite.empty() ? "" : sprite + "_Outline";
}

void PieceEffect_Chameleon::HandleOnInitData(Pieces* pieces) {
    BasicNormalPiece::HandleOnInitData(pieces);
    LoadSprite();
}

void PieceEffect_Chameleon::LoadSprite() {
    const Pieces* pieces = GetPieces();
    if (pieces == nullptr) return;
    // Colour C gets our own outline beside the piece sprite the battle's table names for it.
    const PiecesType colour = pieces->PiecesType.get();
    BattleEntityBase::LoadSprite(_pieceSprite.get(), SpriteName(colour));
    BattleEntityBase::LoadSprite(_pieceOutlineSprite.get(), OutlineName(colour));
}

void PieceEffect_Chameleon::OnClear(const PieceClearData& data, std::int32_t /*realLevel*/,
                                    std::int32_t /*recordCurrentLevel*/) {
    // The colour at the clear: the engine may let the piece go before the burst.
    const Pieces* pieces = GetPieces();
    clearColour_ = pieces != nullptr ? pieces->PiecesType.get() : PiecesType::PiecesType_None;
    ClearInColour(data);
}

}  // namespace m3
