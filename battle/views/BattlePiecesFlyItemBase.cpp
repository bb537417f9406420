/*
 * Extends the sprite entity's sorting, reset and reference remapping to a shadow and its animator,
 * with the base version run first each time.
 */
#include "battle/views/BattlePiecesFlyItemBase.h"

namespace m3 {

void BattlePiecesFlyItemBase::SetSortingOrder(std::int32_t sortingOrder, bool multiplication) {
    BattleSpriteEntityBase::SetSortingOrder(sortingOrder, multiplication);
    // The order is scaled here and passed on with false, so the shadow stays exactly one step
    // below: order 3 gives 3 x 20 - 1 = 59, where (3 - 1) x 20 would give 40.
    SetRendererSortingOrder(_shadeSprite.get(), (multiplication ? sortingOrder * 20 : sortingOrder) - 1,
                            false);
}

void BattlePiecesFlyItemBase::ResetData() {
    BattleSpriteEntityBase::ResetData();
    if (plat::Animator* animator = _shadeAnimator.get()) animator->setEnabled(false);
}

void BattlePiecesFlyItemBase::LoadShadeSprite(const std::string& spriteName) {
    BattleEntityBase::LoadSprite(_shadeSprite.get(), spriteName);
}

void BattlePiecesFlyItemBase::remapReferences(const plat::RefRemap& remap) {
    BattleSpriteEntityBase::remapReferences(remap);
    _shadeSprite = remap(_shadeSprite);
    _shadeAnimator = remap(_shadeAnimator);
}

}  // namespace m3
