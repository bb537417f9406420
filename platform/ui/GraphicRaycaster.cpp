/*
 * Narrows the event system's hits to those whose canvas sits on this component's own node, in the
 * order they came; an inactive or disabled raycaster gives none.
 */
#include "platform/ui/GraphicRaycaster.h"

#include "platform/base/Services.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiSystem.h"

namespace m3::plat {

std::vector<Node*> GraphicRaycaster::raycastAll(Vec2 screenPoint) const {
    std::vector<Node*> hits;
    if (!isActiveAndEnabled()) return hits;
    for (Node* n : platform().ui().eventSystem().raycastAll(screenPoint)) {
        // A hit with no canvas is dropped before the dereference.
        if (canvasOf(*n) && &canvasOf(*n)->node() == &node()) hits.push_back(n);
    }
    return hits;
}

Node* GraphicRaycaster::raycast(Vec2 screenPoint) const {
    const std::vector<Node*> hits = raycastAll(screenPoint);
    return hits.empty() ? nullptr : hits.front();
}

}  // namespace m3::plat
