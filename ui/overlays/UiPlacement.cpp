/*
 * Converts world positions to local ones and writes them through the anchored position when the
 * node has a rect transform, bringing the placement up to date before reading it.
 */
#include "ui/overlays/UiPlacement.h"

#include "platform/scene/Node.h"
#include "platform/ui/RectTransform.h"

namespace m3::ui {

void UiPlacement::SetLocalPosition(plat::Node& node, plat::Vec3 local) {
    if (plat::RectTransform* rect = node.getComponent<plat::RectTransform>()) {
        rect->syncPlacement();
        const plat::Vec3 now = node.transform().localPosition();
        const plat::Vec2 anchored = rect->anchoredPosition();
        // With anchored x 10 and local x 30, a move to local x 50 sets anchored x to 30.
        rect->setAnchoredPosition({anchored.x + local.x - now.x, anchored.y + local.y - now.y});
    }
    // Also carries z, which the anchored position lacks.
    node.transform().setLocalPosition(local);
}

plat::Vec3 UiPlacement::Position(const plat::Node& node) {
    if (const plat::RectTransform* rect = node.getComponent<plat::RectTransform>()) rect->syncPlacement();
    return node.transform().position();
}

void UiPlacement::SetPosition(plat::Node& node, plat::Vec3 world) {
    plat::Node* parent = node.parent();
    // Called only for its sync: the conversion below needs the parent's current placement.
    if (parent) (void)Position(*parent);
    SetLocalPosition(node, parent ? parent->transform().inverseTransformPoint(world) : world);
}

}  // namespace m3::ui
