/*
 * Dresses a plain piece in the sprites of its colour and leaves clearing and bursting to the
 * inherited colour routines. Sprite names are built from the letter ColourLetter gives, so
 * Colour() has to be one of the six.
 */
#include "battle/views/PieceNormalColour.h"

namespace m3 {

std::string PieceNormalColourBase::ColourLetter(PiecesType colour) {
    const auto index = static_cast<std::int32_t>(colour);
    if (index < static_cast<std::int32_t>(PiecesType::PiecesType_A) ||
        index > static_cast<std::int32_t>(PiecesType::PiecesType_F))
        return "";
    // Needs A to F to be consecutive in the enum: colour C lies 2 past A, so 'A' + 2 gives "C".
    return std::string(1,
                       static_cast<char>('A' + index - static_cast<std::int32_t>(PiecesType::PiecesType_A)));
}

void PieceNormalColourBase::OnCreate() {
    BasicNormalPiece::OnCreate();
    if (!UseNewPieces()) return;  // the template's own sprites stay
    const std::string letter = ColourLetter(Colour());
    const std::string piece = "Pieces_" + letter + "_new";
    LoadSprite(_pieceSprite.get(), piece);
    LoadSprite(_pieceOuterGlowSprite.get(), "Pieces_" + letter + "_Glow_new");
    // Colour F's new outline is its piece art itself.
    LoadSprite(_pieceOutlineSprite.get(),
               Colour() == PiecesType::PiecesType_F ? piece : "Pieces_" + letter + "_Outline_new");
}

void PieceNormalColourBase::OnClear(const PieceClearData& data, std::int32_t /*realLevel*/,
                                    std::int32_t /*recordCurrentLevel*/) {
    ClearInColour(data);
}

void PieceNormalColourBase::Burst() {
    BurstInColour();
}

}  // namespace m3
