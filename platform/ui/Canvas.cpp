/*
 * Finds the canvas that governs a node and keeps scale, sorting and screen placement in step.
 * Lookups climb the parent chain through canvasOf, and whether a canvas is a root, covers the
 * screen or starts a sorting unit is worked out from the tree at each call, not stored. The
 * setters ignore an equal value, so only a real change is passed on.
 */
#include "platform/ui/Canvas.h"

#include "platform/app/Application.h"
#include "platform/base/Log.h"
#include "platform/base/Services.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Node.h"
#include "platform/scene/Transform.h"

#include <cmath>
#include <string>

namespace m3::plat {

Canvas* canvasOf(const Node& node) {
    for (const Node* n = &node; n; n = n->parent()) {
        // By index, not getComponents: this runs for every placement of a frame.
        for (std::size_t i = 0; i < n->componentCount(); ++i) {
            Component& component = n->component(i);
            if (component.isDestroying()) continue;
            if (Canvas* c = castTo<Canvas>(&component); c && c->enabled()) return c;
        }
    }
    return nullptr;
}

bool Canvas::setScaleFactor(float factor) {
    // Written as a negated test so that NaN is refused too; size() divides by this factor.
    if (!(factor > 0.0f) || !std::isfinite(factor)) {
        if (isRegistered()) {
            platform().log().error("canvas scale factor " + std::to_string(factor) +
                                   " refused: it must be above 0");
        }
        return false;
    }
    if (scaleFactor_ != factor) {
        scaleFactor_ = factor;
        reshaped();
    }
    return true;
}

// For changes that alter the rectangle (scale, mode); the sorting setters call noteChange alone.
void Canvas::reshaped() {
    if (!hasNode()) return;
    node().transform().markLayoutDirty();
    noteChange();
}

void Canvas::setOverrideSorting(bool on) {
    if (overrideSorting_ == on) return;
    overrideSorting_ = on;
    noteChange();
}

void Canvas::setSortingOrder(int order) {
    if (sortingOrder_ == order) return;
    sortingOrder_ = order;
    noteChange();
}

void Canvas::setMode(CanvasMode mode) {
    if (mode_ == mode) return;
    mode_ = mode;
    reshaped();
}

Canvas* Canvas::parentCanvas() const {
    if (!hasNode() || !node().parent()) return nullptr;
    return canvasOf(*node().parent());
}

bool Canvas::isRootCanvas() const {
    return hasNode() && parentCanvas() == nullptr;
}

bool Canvas::coversScreen() const {
    return mode_ == CanvasMode::Screen && isRootCanvas();
}

const Canvas& Canvas::sortRoot() const {
    // A nested canvas without override under a root of order 5 resolves to that root, so its
    // effective order is 5 whatever its own sortingOrder.
    if (mode_ == CanvasMode::World || overrideSorting_) return *this;
    const Canvas* parent = parentCanvas();
    return parent ? parent->sortRoot() : *this;
}

Vec2 Canvas::size() const {
    if (!coversScreen()) return {};
    const Application& app = platform().app();
    return {static_cast<float>(app.screenWidth()) / scaleFactor_,
            static_cast<float>(app.screenHeight()) / scaleFactor_};
}

void Canvas::syncRootPlacement() const {
    if (!coversScreen()) return;
    syncRootPlacement(Camera::mainView(platform()));
}

void Canvas::syncRootPlacement(const CameraView& view) const {
    if (!coversScreen()) return;
    const float canvasHeight = size().y;
    // Orthographic size 5 and a canvas 1000 units high give 2 x 5 / 1000 = 0.01 world units per
    // canvas unit; the fallback avoids dividing by a zero height.
    const float unit = canvasHeight > 0.0f ? 2.0f * view.orthographicSize / canvasHeight : 0.01f;
    Transform& t = node().transform();
    t.setPosition({view.center.x, view.center.y, 0.0f});
    t.setRotation(Quat::identity());
    t.setLossyScale({unit, unit, unit});
}

}  // namespace m3::plat
