#include "battle/views/SpecialPieceBase.h"

#include "battle/BattleObjectType.h"

#include "ui/effects/ParticleEntity.h"

#include "platform/scene/Node.h"

#include "engine/board/MatchDataPool.h"
#include "engine/director/GameDirector.h"

namespace m3 {

void SpecialPieceBase::remapReferences(const plat::RefRemap& remap) {
    NormalPieceBase::remapReferences(remap);
    _outline = remap(_outline);
    _outerGlow = remap(_outerGlow);
}

bool SpecialPieceBase::CanPlayIdleAnimation() const {
    const Pieces* pieces = GetPieces();
    if (pieces == nullptr || !_canPlayIdleAnimation()) return false;
    GameDirector& director = GameDirector::getInstance();
    if (!director.isLevelLoaded()) return false;
    const auto& globals = director.getMatchDataPool().boardGlobals();
    const std::int32_t column = pieces->Column.get();
    const std::int32_t row = pieces->Row.get();
    if (column < 0 || column >= globals.TotalNumColumns || row < 0 || row >= globals.TotalNumRows)
        return false;
    for (MyElement kind : _affectIdleElements) {
        const std::int32_t minLevel = kind == MyElement::Ele_IceBox ? 2 : 1;
        if (director.isExistFixedElement(kind, column, row, minLevel)) return false;
    }
    return true;
}

void SpecialPieceBase::HandleOnInitData(Pieces* /*pieces*/) {
    if (!CanPlayIdleAnimation()) DoPlayIdleAnimation();
}

void SpecialPieceBase::PlayIdleAnimation() {
    if (!CanPlayIdleAnimation()) DoPlayIdleAnimation();
}

void SpecialPieceBase::PlayShakeAnimation() {
    NormalPieceBase::PlayShakeAnimation();
    StopIdleAnimation();
}

void SpecialPieceBase::PlayPiecesNoticeAnimation() {
    if (_canPlayMatchNoticeAnimation()) OnPlayPiecesNoticeAnimation();
}

void SpecialPieceBase::PlayMergeAnimation() {
    ResetMergeEffectData();
    // Returned to its pool when it completes; the held spawn number keeps the view from returning
    // it a second time.
    ParticleEntity* effect =
        PlayParticle(toBattleObjectType(EBattleParticleType::Effect_Piece_Merge), {}, true, 0.0f, true);
    if (effect == nullptr) return;
    effect->node().setParent(&node(), false);
    effect->node().transform().setLocalPosition({0.0f, 0.0f, 0.0f});
    _mergetEffect.hold(effect);
}

void SpecialPieceBase::ResetMergeEffectData() {
    _mergetEffect.release();
}

void SpecialPieceBase::OnSetSortingOrder(std::int32_t sortingOrder, bool /*multiplication*/) {
    // The bottom of the next layer up, above the piece's own renderers, whatever the flag.
    SetRendererSortingOrder(_outerGlow.get(), sortingOrder + 1, true);
    SetRendererSortingOrder(_outline.get(), sortingOrder + 1, true);
}

void SpecialPieceBase::ShowOutline(bool visible) {
    if (plat::SpriteRenderer* outline = _outline.get()) outline->node().setActive(visible);
}

void SpecialPieceBase::ShowOuterGlow(bool visible) {
    if (plat::SpriteRenderer* glow = _outerGlow.get()) glow->node().setActive(visible);
}

void SpecialPieceBase::HandleOnResetData() {
    ResetMergeEffectData();
}

}  // namespace m3
