#include "battle/views/PieceNormalColour.h"

#include "battle/BattleObjectType.h"

namespace m3 {
namespace {

constexpr std::int32_t kEffectPiecesLayer = -275;

}  // namespace

std::string PieceNormalColourBase::ColourLetter(PiecesType colour) {
    const auto index = static_cast<std::int32_t>(colour);
    if (index < static_cast<std::int32_t>(PiecesType::PiecesType_A) ||
        index > static_cast<std::int32_t>(PiecesType::PiecesType_F))
        return "";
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
    if (!data.IsFromMatchChain || IsPieceFly()) {
        Burst();
        return;
    }
    // The view may be back in its pool and out again for another piece when the animation ends.
    plat::Ref<PieceNormalColourBase> self(*this);
    PlayDisappearAnimation([self, id = BlockId()] {
        PieceNormalColourBase* view = self.get();
        if (view != nullptr && view->BlockId() == id) view->Burst();
    });
}

void PieceNormalColourBase::Burst() {
    SingleLightVibrate();
    const BattleObjectType burst = toBattleObjectType(EBattleParticleType::Effect_Piece_A) +
                                   static_cast<std::int32_t>(Colour()) -
                                   static_cast<std::int32_t>(PiecesType::PiecesType_A);
    PlayParticle(burst, kEffectPiecesLayer, {}, true, 0.0f, true);
    Despawn(false);
}

}  // namespace m3
