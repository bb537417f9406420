#pragma once

#include "ui/effects/SpriteRenderAnimation.h"

#include "platform/scene/Component.h"
#include "platform/ui/Sprite.h"

#include <memory>
#include <string_view>
#include <vector>

namespace m3 {

// IdleFrameSprites: puts each frame a frame animation shows on the sprite renderer of its object,
// taken from the frames the battle loaded once (a frame it does not hold changes nothing).
class IdleFrameSprites : public plat::Cloneable<IdleFrameSprites>, public SpriteFrameTarget {
public:
    std::vector<std::shared_ptr<const plat::Sprite>> Frames;
    void showSprite(std::string_view sprite) override;
};

}  // namespace m3
