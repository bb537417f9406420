/*
 * Shows a one-sprite piece with its glow and outline, and takes it off the board when it clears. A
 * clear either bursts at once or plays the disappear animation and bursts from its completion
 * callback; both ways end in the same burst step, which despawns the view. Because that callback
 * runs later on a view that may have been reused, it finds the view again by handle and compares
 * the block id.
 */
#include "battle/views/BasicNormalPiece.h"

#include "battle/BattleManager.h"
#include "battle/BattleObjectType.h"
#include "battle/effects/MatchEffectSteps.h"

#include "core/app/AppPlatform.h"
#include "core/app/GameManager.h"
#include "core/app/VibratorHandler.h"
#include "core/util/AnimationHelper.h"

#include "platform/base/HandleTable.h"
#include "platform/base/Services.h"
#include "platform/scene/Node.h"

#include <memory>

namespace m3 {
namespace {

constexpr std::int32_t kEffectPiecesLayer = -275;

void setActive(plat::SpriteRenderer* renderer, bool visible) {
    if (renderer != nullptr) renderer->node().setActive(visible);
}

// The object behind a handle on the running game's platform (the one its animation tasks run on).
plat::Object* ResolveView(plat::Handle handle) {
    // With a game manager present its table alone decides, and a missing table gives null; the
    // current platform is asked only when there is no game manager.
    if (GameManager* game = GameManager::instance()) {
        const std::shared_ptr<plat::HandleTable> table = game->handleTable();
        return table != nullptr ? table->resolve(handle) : nullptr;
    }
    plat::Services* platform = AppPlatform::Current();
    return platform != nullptr ? platform->handles().resolve(handle) : nullptr;
}

}  // namespace

void BasicNormalPiece::remapReferences(const plat::RefRemap& remap) {
    NormalPieceBase::remapReferences(remap);
    // The base call cannot know these fields, so a Ref added to this class needs its own line here
    // or it keeps its old target.
    _pieceSprite = remap(_pieceSprite);
    _pieceOuterGlowSprite = remap(_pieceOuterGlowSprite);
    _pieceOutlineSprite = remap(_pieceOutlineSprite);
    _pieceOutlineAnimator = remap(_pieceOutlineAnimator);
}

// Clears what an earlier use of the view may have left showing; the outline's animator stays off
// until ShowOutline needs it.
void BasicNormalPiece::HandleOnInitData(Pieces* /*pieces*/) {
    setActive(_pieceOuterGlowSprite.get(), false);
    setActive(_pieceOutlineSprite.get(), false);
    if (plat::Animator* animator = _pieceOutlineAnimator.get()) animator->setEnabled(false);
}

void BasicNormalPiece::ShowOuterGlow(bool visible) {
    setActive(_pieceOuterGlowSprite.get(), visible);
}

void BasicNormalPiece::ShowOutline(bool visible) {
    setActive(_pieceOutlineSprite.get(), visible);
    if (!visible) return;
    if (plat::Animator* animator = _pieceOutlineAnimator.get()) {
        animator->setEnabled(true);
        AnimationHelper::PlayAnimation(animator, "Piecesalpha_Ani");
    }
}

// The flag passed in is ignored and true is handed on for each part. An order of 10 gives the
// piece 10 and both the glow and the outline 11.
void BasicNormalPiece::OnSetSortingOrder(std::int32_t sortingOrder, bool /*multiplication*/) {
    SetRendererSortingOrder(_pieceSprite.get(), sortingOrder, true);
    SetRendererSortingOrder(_pieceOuterGlowSprite.get(), sortingOrder + 1, true);
    SetRendererSortingOrder(_pieceOutlineSprite.get(), sortingOrder + 1, true);
}

bool BasicNormalPiece::IsPieceFly() const {
    const Pieces* pieces = GetPieces();
    // A view without a piece counts as not flying, so a match clear still plays its animation.
    if (pieces == nullptr) return false;
    return pieces->MatchCompleteSkillCollect || pieces->MatchCompleteMission ||
           pieces->CompleteElementCollectID != 0;
}

void BasicNormalPiece::PlayDisappearAnimation(Callback onComplete) {
    PlayCommonAnimation("Ani_Pieces_Disappear", std::move(onComplete));
}

void BasicNormalPiece::SingleLightVibrate() {
    GameManager* game = GameManager::instance();
    if (VibratorHandler* vibrator = game != nullptr ? game->Vibrator() : nullptr)
        vibrator->SingleLightVibrate();
    // Reported even when no game or vibrator exists.
    BattleManager::ReportVibrate(match_effects::kLightPulse);
}

void BasicNormalPiece::ClearInColour(const PieceClearData& data) {
    if (!data.IsFromMatchChain || IsPieceFly()) {
        BurstInColour();
        return;
    }
    // The view may be back in its pool and out again for another piece when the animation ends.
    // Held by its generation-checked handle, not a Ref: two words fit inside the std::function
    // (a piece clears in every match).
    PlayDisappearAnimation([self = handle(), id = BlockId()] {
        // A reused view still resolves, so the id captured at the clear must match too; otherwise
        // nothing happens and the new piece stays untouched.
        if (auto* view = dynamic_cast<BasicNormalPiece*>(ResolveView(self));
            view != nullptr && view->BlockId() == id)
            view->BurstInColour();
    });
}

void BasicNormalPiece::BurstInColour() {
    SingleLightVibrate();
    const PiecesType colour = ClearColour();
    // The range check must come before the sum below, which takes the burst by offset: a colour
    // two past PiecesType_A gives Effect_Piece_A plus 2. The burst types must therefore keep the
    // order of the colours without gaps. The pulse has already gone out by now, even for a piece
    // with no colour.
    if (colour < PiecesType::PiecesType_A || colour > PiecesType::PiecesType_F) {
        Despawn(false);  // no colour, no burst of one
        return;
    }
    const BattleObjectType burst = toBattleObjectType(EBattleParticleType::Effect_Piece_A) +
                                   static_cast<std::int32_t>(colour) -
                                   static_cast<std::int32_t>(PiecesType::PiecesType_A);
    PlayParticle(burst, kEffectPiecesLayer, {}, true, 0.0f, true);
    Despawn(false);
}

}  // namespace m3
