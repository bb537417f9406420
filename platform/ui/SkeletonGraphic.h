#pragma once

// SkeletonGraphic: a skeletal animation drawn in a canvas. Here only what drawing and greying
// need: the skeleton's name and skin, drawn as its preview sprite (a quad when none).

#include "platform/ui/Image.h"

#include <string>

namespace m3::plat {

class SkeletonGraphic : public Cloneable<SkeletonGraphic, Graphic> {
public:
    std::string skeletonName;
    std::string skinName;
    std::shared_ptr<const Sprite> preview;
};

}  // namespace m3::plat
