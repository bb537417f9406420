#include "battle/views/BasicNormalPiece.h"

#include "battle/BattleManager.h"
#include "battle/effects/MatchEffectSteps.h"

#include "core/app/GameManager.h"
#include "core/app/VibratorHandler.h"
#include "core/util/AnimationHelper.h"

#include "platform/scene/Node.h"

namespace m3 {
namespace {

void setActive(plat::SpriteRenderer* renderer, bool visible) {
    if (renderer != nullptr) renderer->node().setActive(visible);
}

}  // namespace

void BasicNormalPiece::remapReferences(const plat::RefRemap& remap) {
    NormalPieceBase::remapReferences(remap);
    _pieceSprite = remap(_pieceSprite);
    _pieceOuterGlowSprite = remap(_pieceOuterGlowSprite);
    _pieceOutlineSprite = remap(_pieceOutlineSprite);
    _pieceOutlineAnimator = remap(_pieceOutlineAnimator);
}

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

void BasicNormalPiece::OnSetSortingOrder(std::int32_t sortingOrder, bool /*multiplication*/) {
    SetRendererSortingOrder(_pieceSprite.get(), sortingOrder, true);
    SetRendererSortingOrder(_pieceOuterGlowSprite.get(), sortingOrder + 1, true);
    SetRendererSortingOrder(_pieceOutlineSprite.get(), sortingOrder + 1, true);
}

bool BasicNormalPiece::IsPieceFly() const {
    const Pieces* pieces = GetPieces();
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
    BattleManager::ReportVibrate(match_effects::kLightPulse);
}

}  // namespace m3
