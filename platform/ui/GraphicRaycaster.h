#pragma once

// GraphicRaycaster: lets the graphics of its canvas (those whose nearest enabled canvas is this
// node's) be hit by the pointer. Without one, a canvas's graphics take no hits.

#include "platform/base/Math.h"
#include "platform/scene/Component.h"

#include <vector>

namespace m3::plat {

class Node;

class GraphicRaycaster : public Cloneable<GraphicRaycaster> {
public:
    static constexpr uint32_t kKind = ComponentKind::GraphicRaycaster;
    using KindClass = GraphicRaycaster;
    uint32_t kinds() const override { return kKind; }

public:
    virtual ~GraphicRaycaster() = default;
    bool ignoreReversedGraphics() const { return ignoreReversed_; }
    void setIgnoreReversedGraphics(bool on) { ignoreReversed_ = on; }

    // Objects of this canvas's graphics under the screen point (pixels), front to back.
    std::vector<Node*> raycastAll(Vec2 screenPoint) const;
    // The front-most of them, or null.
    virtual Node* raycast(Vec2 screenPoint) const;

private:
    bool ignoreReversed_ = true;
};

}  // namespace m3::plat
