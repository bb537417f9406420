/*
 * Turns the pointer's screen position into the parent's space and moves the picture there, keeping
 * the grab offset of the gesture's first drag event.
 */
#include "ui/framework/DragImage.h"

#include "platform/scene/Camera.h"
#include "platform/scene/Node.h"

#include <cmath>

namespace m3 {

bool DragImage::toParentLocal(plat::Vec2 screen, plat::Vec2& local) const {
    const plat::Node* parent = node().parent();
    const plat::RectTransform* rect = parent ? parent->getComponent<plat::RectTransform>() : nullptr;
    if (!rect) return false;
    rect->syncPlacement();
    const plat::Vec3 world = plat::Camera::mainView(platform()).screenToWorld(screen);
    const plat::Vec3 p = parent->transform().inverseTransformPoint(world);
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    local = {p.x, p.y};
    return true;
}

void DragImage::onDrag(plat::PointerEventData& data) {
    plat::RectTransform* self = node().getComponent<plat::RectTransform>();
    plat::Vec2 local;
    if (!self || !toParentLocal(data.position, local)) return;
    if (!isDrag_) {
        isDrag_ = true;
        // With the pointer at 120 and the picture at 100 the offset is 20, so the first event
        // moves nothing and a pointer at 150 puts the picture at 130.
        deltaPos_ = local - self->anchoredPosition();
    }
    self->setAnchoredPosition(local - deltaPos_);
}

}  // namespace m3
