/*
 * Draws a special piece as one sprite whose animator runs only while a state is wanted.
 * Initialisation loads the sprite from the piece's data; idle and hint requests then go through
 * playState with the state name the kind supplies. Stopping the idle and resetting the view both
 * end in stopPieceAnimator. The bomb, colour and line kinds adjust the sorting orders or switch a
 * second animator alongside.
 */
#include "battle/views/PieceEffectBase.h"

#include "battle/BattleHelper.h"
#include "battle/BattleManager.h"
#include "battle/BattleViewObserver.h"

#include "core/util/AnimationHelper.h"

#include "platform/scene/Node.h"

#include <string>

namespace m3 {
namespace {

// The observer is told before the null check, so it hears of a request even when the view has no
// animator. Enabling comes before playing because stopPieceAnimator leaves the animator disabled.
void playState(plat::Animator* animator, std::string_view state) {
    if (BattleViewObserver* observer = BattleManager::Services().observer)
        observer->OnAnimation("anim", state);
    if (animator == nullptr) return;
    animator->setEnabled(true);
    AnimationHelper::PlayAnimation(animator, state);
}

}  // namespace

void PieceEffectBase::remapReferences(const plat::RefRemap& remap) {
    SpecialPieceBase::remapReferences(remap);
    _pieceSprite = remap(_pieceSprite);
    _pieceAnimator = remap(_pieceAnimator);
}

void PieceEffectBase::HandleOnInitData(Pieces* pieces) {
    SpecialPieceBase::HandleOnInitData(pieces);
    LoadSprite();
}

void PieceEffectBase::LoadSprite() {
    // Each new special's view names its sprite; some names pass the short-string size, so one
    // kept name serves them all.
    thread_local std::string name;
    // Without this, a view that has no piece would load the name left by the previous call;
    // cleared, it passes on an empty name.
    name.clear();
    if (const Pieces* pieces = GetPieces())
        BattleHelper::GetPiecesSpriteName(name, pieces->PiecesType.get(), pieces->EffectType(),
                                          ItemTypeEnum::ItemType_None, pieces->ItemLevel());
    BattleEntityBase::LoadSprite(_pieceSprite.get(), name);
}

void PieceEffectBase::DoPlayIdleAnimation() {
    playState(_pieceAnimator.get(), IdleState());
}

void PieceEffectBase::stopPieceAnimator() {
    plat::Animator* animator = _pieceAnimator.get();
    if (animator == nullptr) return;
    // Disabled first, so the animator no longer drives the transform that is reset next.
    animator->setEnabled(false);
    ResetTransformInfo(animator->node(), {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, false);
    animator->node().setActive(true);
}

void PieceEffectBase::StopIdleAnimation() {
    stopPieceAnimator();
}

void PieceEffectBase::OnPlayPiecesNoticeAnimation() {
    // Empty means the kind has no hint, as with the colour bomb. The local string keeps the text
    // alive for the view playState takes.
    const std::string state = NoticeState();
    if (!state.empty()) playState(_pieceAnimator.get(), state);
}

void PieceEffectBase::OnSetSortingOrder(std::int32_t sortingOrder, bool multiplication) {
    SpecialPieceBase::OnSetSortingOrder(sortingOrder, multiplication);
    SetRendererSortingOrder(_pieceSprite.get(), sortingOrder, true);
}

void PieceEffectBase::OnClear(const PieceClearData& /*data*/, std::int32_t /*realLevel*/,
                              std::int32_t /*recordCurrentLevel*/) {
    Despawn(false);
}

void PieceEffectBase::HandleOnResetData() {
    SpecialPieceBase::HandleOnResetData();
    stopPieceAnimator();
}

void PieceEffect_Bomb::remapReferences(const plat::RefRemap& remap) {
    PieceEffectBase::remapReferences(remap);
    _pieceFireworksSprite = remap(_pieceFireworksSprite);
    _pieceFireworksAnimator = remap(_pieceFireworksAnimator);
}

void PieceEffect_Bomb::OnSetSortingOrder(std::int32_t sortingOrder, bool multiplication) {
    PieceEffectBase::OnSetSortingOrder(sortingOrder, multiplication);
    // The order is scaled here and passed with false, while the piece sprite's goes unscaled with
    // true: -478 gives -478 * 20 + 1 = -9559.
    SetRendererSortingOrder(_pieceFireworksSprite.get(), sortingOrder * 20 + 1, false);
}

std::string_view PieceEffect_Color::IdleState() const {
    return UseNewPieces() ? "Ani_Pieces_Idle_Color_new" : "Ani_Pieces_Idle_Color";
}

void PieceEffect_Color::OnSetSortingOrder(std::int32_t sortingOrder, bool /*multiplication*/) {
    SetRendererSortingOrder(_pieceSprite.get(), sortingOrder, true);
}

void PieceEffectLineBase::remapReferences(const plat::RefRemap& remap) {
    PieceEffectBase::remapReferences(remap);
    _sequeceAnimator = remap(_sequeceAnimator);
}

void PieceEffectLineBase::DoPlayIdleAnimation() {
    PieceEffectBase::DoPlayIdleAnimation();
    // Only the enabled flag is switched; no state is requested for the sequence.
    if (plat::Animator* sequence = _sequeceAnimator.get()) sequence->setEnabled(true);
}

void PieceEffectLineBase::StopIdleAnimation() {
    PieceEffectBase::StopIdleAnimation();
    if (plat::Animator* sequence = _sequeceAnimator.get()) sequence->setEnabled(false);
}

}  // namespace m3
