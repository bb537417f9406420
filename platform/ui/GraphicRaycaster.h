#pragma once

// GraphicRaycaster: what lets a UI tree be hit by the pointer, in place of the game engine's
// graphic ray-caster. Thin first form: the UI model (graphics, rects, masks, sorting) does the
// real hit test later; until then nothing in a tree can be hit, so raycast() finds nothing.

#include "platform/base/Math.h"
#include "platform/scene/Component.h"

namespace m3::plat {

class Node;

class GraphicRaycaster : public Cloneable<GraphicRaycaster> {
public:
    // The object of the front-most graphic under the screen point (pixels), or null.
    virtual Node* raycast(Vec2 screenPoint) const;
};

}  // namespace m3::plat
