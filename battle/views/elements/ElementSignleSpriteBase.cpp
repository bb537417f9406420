/*
 * Gives elements drawn by a single sprite their picture loading, draw order and reference
 * remapping.
 */
#include "battle/views/elements/ElementSignleSpriteBase.h"

namespace m3 {

void ElementSignleSpriteBase::remapReferences(const plat::RefRemap& remap) {
    ElementPieceBase::remapReferences(remap);
    _sprite = remap(_sprite);
}

void ElementSignleSpriteBase::LoadSprite(const std::string& name) {
    LoadElementSprite(_sprite.get(), name);
}

void ElementSignleSpriteBase::OnSetSortingOrder(std::int32_t sortingOrder, bool multiplication) {
    // The caller's multiplication choice is passed on unchanged here.
    SetRendererSortingOrder(_sprite.get(), sortingOrder, multiplication);
}

}  // namespace m3
