/*
 * Drives the shell through its skeleton: a breathing loop while it rests, one opening step per
 * hit, then the loop again or a despawn. PieceSkeleton plays both, while the "start" event hooked
 * up in OnCreate adds the sparkle during a step.
 */
#include "battle/views/PieceNormal_Shell.h"

#include "battle/BattleObjectType.h"
#include "battle/EBattleOrderInLayer.h"
#include "battle/views/PieceSkeleton.h"

#include "core/util/AnimationHelper.h"

#include "platform/anim/SkeletonAnimation.h"

namespace m3 {

void PieceNormal_Shell::remapReferences(const plat::RefRemap& remap) {
    NormalPieceBase::remapReferences(remap);
    _skeletonAnimation = remap(_skeletonAnimation);
    _renderer = remap(_renderer);
}

void PieceNormal_Shell::OnCreate() {
    NormalPieceBase::OnCreate();
    plat::SkeletonAnimation* skeleton = _skeletonAnimation.get();
    if (skeleton == nullptr) return;
    // Stays for the life of the instance: every opening step fires it.
    plat::Ref<PieceNormal_Shell> self(*this);
    AnimationHelper::SetSkeletonAnimationEvent(
        skeleton, "start",
        [self] {
            if (PieceNormal_Shell* view = self.get()) view->onStartEvent();
        },
        false);
}

void PieceNormal_Shell::onStartEvent() {
    // Below level 1 the shell is on its last opening, which has its own sparkle.
    const BattleObjectType sparkle = GetRealLevel() < 1
                                         ? toBattleObjectType(EBattleParticleType::Effect_Shell_Match)
                                         : toBattleObjectType(EBattleParticleType::Effect_Shell_3_2);
    PlayParticle(sparkle, static_cast<std::int32_t>(EBattleOrderInLayer::Effect_Shell), {}, true, 0.0f, true);
}

std::string PieceNormal_Shell::BreathName() const {
    const Pieces* pieces = GetPieces();
    // Without a piece the level counts as 1, giving "breath_1".
    const std::int32_t level = pieces != nullptr ? pieces->ItemLevel() : 1;
    if (level == 3) return "breath_3";
    if (level == 2) return "breath_2";
    return "breath_1";
}

void PieceNormal_Shell::PlayBreath() {
    // Loop drops a completion Once still holds for this skeleton, so calling this during an
    // opening step also cancels the despawn or breath that was to follow.
    PieceSkeleton::Loop(_skeletonAnimation.get(), BreathName());
}

void PieceNormal_Shell::HandleOnInitData(Pieces* /*pieces*/) {
    // BreathName reads GetPieces(), not the parameter, so the view must already have its piece
    // here.
    PlayBreath();
}

void PieceNormal_Shell::OnSetSortingOrder(std::int32_t sortingOrder, bool /*multiplication*/) {
    SetRendererSortingOrder(_renderer.get(), sortingOrder, true);
}

void PieceNormal_Shell::OnClear(const PieceClearData& /*data*/, std::int32_t realLevel,
                                std::int32_t /*recordCurrentLevel*/) {
    const char* step = realLevel == 0 ? "out" : realLevel == 1 ? "lv_2_1" : "lv_3_2";
    // Comes before the step because Once runs its callback at once when the step cannot play, and
    // that may despawn the view.
    PlayAudio(realLevel > 0 ? "sfx_jewelryBox_disappear" : "sfx_jewelryBox_collect");
    // The view may be back in its pool and out again for another piece when the step ends.
    plat::Ref<PieceNormal_Shell> self(*this);
    PieceSkeleton::Once(_skeletonAnimation.get(), step, true, [self, id = BlockId(), realLevel] {
        PieceNormal_Shell* view = self.get();
        if (view == nullptr || view->BlockId() != id) return;
        // After a hit leaving level 2, "lv_3_2" ends and PlayBreath picks "breath_2", if the piece
        // is still at 2.
        if (realLevel < 1)
            view->Despawn(false);
        else
            view->PlayBreath();
    });
}

}  // namespace m3
