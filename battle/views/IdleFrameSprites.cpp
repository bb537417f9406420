/*
 * Hands the first frame in Frames whose name matches to the object's sprite renderer; without a
 * node, a renderer or a match, the picture shown stays as it was.
 */
#include "battle/views/IdleFrameSprites.h"

#include "platform/scene/Node.h"
#include "platform/scene/Renderer.h"

namespace m3 {

void IdleFrameSprites::showSprite(std::string_view sprite) {
    if (!hasNode()) return;
    plat::SpriteRenderer* renderer = node().getComponent<plat::SpriteRenderer>();
    if (renderer == nullptr) return;
    for (const std::shared_ptr<const plat::Sprite>& frame : Frames) {
        if (frame != nullptr && frame->name == sprite) {
            renderer->setSprite(frame);
            return;
        }
    }
}

}  // namespace m3
