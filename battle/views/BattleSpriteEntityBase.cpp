/*
 * Routes sorting and sprite loading to the shared entity helpers with the one sprite reference,
 * which is remapped along with those of the animator base.
 */
#include "battle/views/BattleSpriteEntityBase.h"

#include "platform/scene/Renderer.h"

namespace m3 {

void BattleSpriteEntityBase::SetSortingOrder(std::int32_t sortingOrder, bool multiplication) {
    SetRendererSortingOrder(_sprite.get(), sortingOrder, multiplication);
}

void BattleSpriteEntityBase::LoadSprite(const std::string& spriteName) {
    BattleEntityBase::LoadSprite(_sprite.get(), spriteName);
}

// An override in a derived class has to chain here, or _sprite is not remapped.
void BattleSpriteEntityBase::remapReferences(const plat::RefRemap& remap) {
    BattleAnimatorEntityBase::remapReferences(remap);
    _sprite = remap(_sprite);
}

}  // namespace m3
