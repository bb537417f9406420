/*
 * Answers box overlap queries by testing each enabled collider in turn. Colliders add themselves
 * to the shared list of the scene manager's Physics in onEnable and leave it in onDisable, so one
 * enabled again moves to the end of the order. World boxes are computed at query time and follow
 * the current transform.
 */
#include "platform/scene/Physics.h"

#include "platform/base/Services.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"

#include <algorithm>
#include <cmath>

namespace m3::plat {

BoxCollider::Box BoxCollider::worldBox() const {
    const Transform& t = node().transform();
    const Vec3 scale = t.lossyScale();
    const Vec3 p = t.position();
    const Vec3 c{p.x + center_.x * scale.x, p.y + center_.y * scale.y, p.z + center_.z * scale.z};
    // The absolute value keeps min below max under negative scale: position 10, offset 1, size 2
    // and scale -3 give centre 7, half 3 and the box 4 to 10.
    const Vec3 half{std::fabs(size_.x * scale.x) * 0.5f, std::fabs(size_.y * scale.y) * 0.5f,
                    std::fabs(size_.z * scale.z) * 0.5f};
    return {{c.x - half.x, c.y - half.y, c.z - half.z}, {c.x + half.x, c.y + half.y, c.z + half.z}};
}

void BoxCollider::onEnable() {
    platform().scenes().physics().colliders_.push_back(this);
}

void BoxCollider::onDisable() {
    std::vector<BoxCollider*>& list = platform().scenes().physics().colliders_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

std::vector<BoxCollider*> Physics::overlapBox(Vec3 center, Vec3 halfExtents, std::uint32_t layerMask) const {
    const Vec3 h{std::fabs(halfExtents.x), std::fabs(halfExtents.y), std::fabs(halfExtents.z)};
    const Vec3 lo{center.x - h.x, center.y - h.y, center.z - h.z};
    const Vec3 hi{center.x + h.x, center.y + h.y, center.z + h.z};
    std::vector<BoxCollider*> hits;
    for (BoxCollider* c : colliders_) {
        // setLayer clamps the layer to 0..31, which keeps the shift within 32 bits. A destroyed
        // collider can still be listed until its onDisable runs.
        if ((layerMask & (1u << c->layer())) == 0 || c->isDestroying()) continue;
        const BoxCollider::Box b = c->worldBox();
        // Strict comparisons let touching boxes count: 0..1 meets 1..2.
        if (b.max.x < lo.x || b.min.x > hi.x || b.max.y < lo.y || b.min.y > hi.y || b.max.z < lo.z ||
            b.min.z > hi.z)
            continue;
        hits.push_back(c);
    }
    return hits;
}

}  // namespace m3::plat
