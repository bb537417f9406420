/*
 * Queries physics for colliders around the object on each fixed step and, in builds without
 * NDEBUG, outlines the object on screen each frame.
 */
#include "ui/effects/OverlapBoxExample.h"

#include "platform/Platform.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Physics.h"

#include <cmath>
#include <string>

namespace m3 {

void OverlapBoxExample::fixedUpdate() {
    const plat::Transform& t = node().transform();
    const plat::Vec3 scale = t.localScale();
    // The query takes half extents, so a scale of 2 reaches 1 unit either side of the position.
    const std::vector<plat::BoxCollider*> hits = platform().scenes().physics().overlapBox(
        t.position(), {scale.x * 0.5f, scale.y * 0.5f, scale.z * 0.5f}, m_LayerMask);
    for (std::size_t i = 0; i < hits.size(); ++i)
        platform().log().info("Hit : " + hits[i]->node().name() + std::to_string(i));
}

void OverlapBoxExample::update() {
    if constexpr (!kDrawsWireBox) return;
    if (!m_Started) return;
    const plat::Transform& t = node().transform();
    const plat::Vec3 p = t.position();
    const plat::Vec3 scale = t.localScale();
    const plat::CameraView view = plat::Camera::mainView(platform());
    const float k = view.pixelsPerUnit();
    // The absolute value keeps the box's width positive when the object is mirrored by a negative
    // scale.
    const float w = std::fabs(scale.x) * 1.1f * k;
    const float h = std::fabs(scale.y) * 1.1f * k;
    // The overlay's y runs downward from the top, hence the flip below: on a screen 1000 high, a
    // centre at 700 and a height of 100 put the top edge at 250.
    const plat::Vec2 c = view.worldToScreen(p);  // y up
    (void)platform().ui().debugOverlay().wireBox(
        {{c.x - w * 0.5f, view.screenHeight - c.y - h * 0.5f, w, h}, {1.0f, 0.0f, 0.0f, 1.0f}});
}

}  // namespace m3
