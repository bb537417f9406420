/*
 * Decides whether a pointer event lies in a hole and, if so, hands it to what is beneath. relay
 * tests the position first, and PassEvent then walks the raycast hits.
 */
#include "ui/framework/EventDispatch.h"

#include "platform/base/Services.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Node.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

#include <cmath>
#include <vector>

namespace m3 {

namespace {
bool insideHoles(const plat::Node& node, const plat::CameraView& view, plat::Vec2 p) {
    for (std::size_t i = 0; i < node.childCount(); ++i) {
        const plat::Node& hole = node.child(i);
        // An inactive hole closes its whole subtree too.
        if (!hole.activeInHierarchy()) continue;
        if (const plat::RectTransform* rt = hole.getComponent<plat::RectTransform>()) {
            rt->syncPlacement();
            const plat::Vec2 size = rt->sizeDelta();
            const plat::Vec2 centre = view.worldToScreen(hole.transform().position());
            // The edge is outside: a hole 100 wide centred on 540 takes 589 but not 590.
            if (std::fabs(p.x - centre.x) < size.x * 0.5f && std::fabs(p.y - centre.y) < size.y * 0.5f)
                return true;
        }
        // The search goes on below a missed hole, since a child may reach beyond its parent.
        if (insideHoles(hole, view, p)) return true;
    }
    return false;
}
}  // namespace

bool EventDispatch::checkPosInStencilNode(plat::Vec2 screenPosition) const {
    const plat::Node* stencil = stencilNode.get();
    if (!stencil) return false;
    return insideHoles(*stencil, plat::Camera::mainView(platform()), screenPosition);
}

void EventDispatch::relay(plat::PointerEventData& data, plat::EventKind kind) {
    if (checkPosInStencilNode(data.position)) PassEvent(data, kind);
}

void EventDispatch::PassEvent(plat::PointerEventData& data, plat::EventKind kind) {
    plat::EventSystem* events = platform().ui().eventSystem().current();
    if (!events) return;
    const plat::Node* own = data.pointerCurrentRaycast.get();
    for (plat::Node* hit : events->raycastAll(data.position)) {
        if (hit == own) continue;
        plat::Events::execute(hit, data, kind);
        // The walk ends at the first other object, whether or not it handles the event.
        return;
    }
}

}  // namespace m3
