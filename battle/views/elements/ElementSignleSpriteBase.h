#pragma once

#include "battle/views/elements/ElementPieceBase.h"

#include "platform/base/Ref.h"
#include "platform/scene/Renderer.h"

#include <cstdint>
#include <string>

namespace m3 {

// ElementSignleSpriteBase: an element drawn by one sprite.
class ElementSignleSpriteBase : public ElementPieceBase {
public:
    plat::Ref<plat::SpriteRenderer> _sprite;

    void LoadSprite(const std::string& name);  // an empty name loads nothing
    void OnSetSortingOrder(std::int32_t sortingOrder, bool multiplication) override;

protected:
    ElementSignleSpriteBase() = default;
    ElementSignleSpriteBase(const ElementSignleSpriteBase&) = default;
    void remapReferences(const plat::RefRemap& remap) override;
};

}  // namespace m3
