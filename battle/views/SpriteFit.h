#pragma once

#include "platform/scene/Renderer.h"
#include "platform/ui/Sprite.h"

namespace m3 {

// The renderer's size becomes its sprite's (pixels over pixels per unit): the drawing uses the
// renderer's size, not the picture's.
inline void FitToSprite(plat::SpriteRenderer* renderer) {
    if (renderer == nullptr || renderer->sprite() == nullptr) return;
    const plat::Sprite& sprite = *renderer->sprite();
    const float perUnit = sprite.pixelsPerUnit > 0.0f ? sprite.pixelsPerUnit : 100.0f;
    renderer->setSize({sprite.rect.width / perUnit, sprite.rect.height / perUnit});
}

}  // namespace m3
