#include "battle/views/PieceNormalColour.h"

#include "battle/BattleObjectType.h"

#include "core/app/AppPlatform.h"
#include "core/app/GameManager.h"

#include "platform/base/HandleTable.h"
#include "platform/base/Services.h"

#include <memory>

namespace m3 {
namespace {

constexpr std::int32_t kEffectPiecesLayer = -275;

// The object behind a handle on the running game's platform (the one its animation tasks run on).
plat::Object* ResolveView(plat::Handle handle) {
    if (GameManager* game = GameManager::instance()) {
        const std::shared_ptr<plat::HandleTable> table = game->handleTable();
        return table != nullptr ? table->resolve(handle) : nullptr;
    }
    plat::Services* platform = AppPlatform::Current();
    return platform != nullptr ? platform->handles().resolve(handle) : nullptr;
}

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
    // Held by its generation-checked handle, not a Ref: two words fit inside the std::function
    // (a piece clears in every match).
    PlayDisappearAnimation([self = handle(), id = BlockId()] {
        if (auto* view = dynamic_cast<PieceNormalColourBase*>(ResolveView(self));
            view != nullptr && view->BlockId() == id)
            view->Burst();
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
