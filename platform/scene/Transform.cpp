#include "platform/scene/Transform.h"

#include "platform/base/Services.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneManager.h"

#include <algorithm>
#include <vector>

namespace m3::plat {

namespace {
// The marking walks' stack, kept between calls: pieces move every frame in play. The walks call
// nothing that marks again, and the scene is main-thread only.
std::vector<const Node*>& markStack() {
    static thread_local std::vector<const Node*> pending;
    pending.clear();
    return pending;
}
}  // namespace

void Transform::changed() {
    markWorldDirty();
    if (node_.isRegistered()) node_.platform().scenes().notePlacement(node_);
}

void Transform::markWorldDirty() const {
    if (worldDirty_) return;  // everything below is marked already
    worldDirty_ = true;
    if (node_.childCount() == 0) return;
    std::vector<const Node*>& pending = markStack();  // no recursion: trees may be deep
    for (std::size_t i = 0; i < node_.childCount(); ++i) pending.push_back(&node_.child(i));
    while (!pending.empty()) {
        const Node& n = *pending.back();
        pending.pop_back();
        const Transform& t = n.transform();
        if (t.worldDirty_) continue;
        t.worldDirty_ = true;
        for (std::size_t i = 0; i < n.childCount(); ++i) pending.push_back(&n.child(i));
    }
}

void Transform::setLocalPosition(Vec3 position) {
    if (position == localPosition_) return;
    localPosition_ = position;
    placementDirty_ = true;  // a rect placement puts its own x, y back
    changed();
}

void Transform::setLocalRotation(Quat rotation) {
    if (rotation == localRotation_) return;
    localRotation_ = rotation;
    changed();
}

void Transform::setLocalScale(Vec3 scale) {
    if (scale == localScale_) return;
    localScale_ = scale;
    changed();
}

void Transform::markLayoutDirty() const {
    if (layoutDirty_) return;                         // everything below is marked already
    std::vector<const Node*>& pending = markStack();  // no recursion: trees may be deep
    pending.push_back(&node_);
    while (!pending.empty()) {
        const Node& n = *pending.back();
        pending.pop_back();
        const Transform& t = n.transform();
        if (t.layoutDirty_) continue;
        t.layoutDirty_ = true;
        t.placementDirty_ = true;
        for (std::size_t i = 0; i < n.childCount(); ++i) pending.push_back(&n.child(i));
    }
}

void Transform::markRectClean(std::uint64_t epoch) const {
    layoutDirty_ = false;
    placementDirty_ = true;
    layoutEpoch_ = epoch;
}

void Transform::placeFromLayout(float x, float y) {
    if (localPosition_.x != x || localPosition_.y != y) {
        localPosition_.x = x;
        localPosition_.y = y;
        changed();
    }
    placementDirty_ = false;
}

const Transform* Transform::parent() const {
    const Node* p = node_.parent();
    return p ? &p->transform() : nullptr;
}

namespace {
// The rotation q v q* as a matrix (row-major): the product Quat::rotate computes.
void rotationMatrix(Quat q, float r[9]) {
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z, ww = q.w * q.w;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    r[0] = ww + xx - yy - zz;
    r[1] = 2.0f * (xy - wz);
    r[2] = 2.0f * (xz + wy);
    r[3] = 2.0f * (xy + wz);
    r[4] = ww - xx + yy - zz;
    r[5] = 2.0f * (yz - wx);
    r[6] = 2.0f * (xz - wy);
    r[7] = 2.0f * (yz + wx);
    r[8] = ww - xx - yy + zz;
}

Vec3 applyTransform(const float m[9], Vec3 v) {
    return {m[0] * v.x + m[1] * v.y + m[2] * v.z, m[3] * v.x + m[4] * v.y + m[5] * v.z,
            m[6] * v.x + m[7] * v.y + m[8] * v.z};
}

void multiply(const float a[9], const float b[9], float out[9]) {
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c)
            out[r * 3 + c] = a[r * 3] * b[c] + a[r * 3 + 1] * b[3 + c] + a[r * 3 + 2] * b[6 + c];
    }
}

float divided(float n, float d) {
    return d == 0.0f ? 0.0f : n / d;  // as Vec3::divide: a zero scale gives 0
}
}  // namespace

void Transform::computeWorld(const Transform* p) const {
    float r[9];
    rotationMatrix(localRotation_, r);
    float local[9];  // R * S
    float back[9];   // S^-1 * R^T, a zero scale giving 0 as the direct form does
    const float s[3] = {localScale_.x, localScale_.y, localScale_.z};
    for (int row = 0; row < 3; ++row) {
        for (int c = 0; c < 3; ++c) {
            local[row * 3 + c] = r[row * 3 + c] * s[c];
            back[row * 3 + c] = divided(r[c * 3 + row], s[row]);
        }
    }
    World& w = world_;
    if (!p) {
        std::copy(local, local + 9, w.m);
        w.t = localPosition_;
        std::copy(back, back + 9, w.inv);
        w.invT = applyTransform(back, Vec3{} - localPosition_);
        w.rotation = localRotation_;
        w.scale = localScale_;
    } else {
        const World& pw = p->world_;
        multiply(pw.m, local, w.m);
        w.t = applyTransform(pw.m, localPosition_) + pw.t;
        multiply(back, pw.inv, w.inv);
        w.invT = applyTransform(back, pw.invT - localPosition_);
        w.rotation = pw.rotation * localRotation_;
        w.scale = Vec3::scale(pw.scale, localScale_);
    }
    worldDirty_ = false;
}

const Transform::World& Transform::world() const {
    if (!worldDirty_) return world_;
    const Transform* p = parent();
    if (!p || !p->worldDirty_) {  // the common case: the parent is current
        computeWorld(p);
        return world_;
    }
    // The stale chain, this node first; the one above its top is current (clean nodes have clean
    // ancestors), so one pass down brings it all up to date.
    // computeWorld reads only the parent's stored placement, so one kept chain serves every call.
    static thread_local std::vector<const Transform*> chain;
    chain.clear();
    for (const Transform* t = this; t && t->worldDirty_; t = t->parent()) chain.push_back(t);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->computeWorld((*it)->parent());
    return world_;
}

Vec3 Transform::position() const {
    return world().t;
}

void Transform::setPosition(Vec3 position) {
    const Transform* p = parent();
    setLocalPosition(p ? p->inverseTransformPoint(position) : position);
}

Quat Transform::rotation() const {
    return world().rotation;
}

void Transform::setRotation(Quat rotation) {
    const Transform* p = parent();
    setLocalRotation(p ? p->rotation().inverse() * rotation : rotation);
}

Vec3 Transform::lossyScale() const {
    return world().scale;
}

void Transform::setLossyScale(Vec3 scale) {
    const Transform* p = parent();
    setLocalScale(p ? Vec3::divide(scale, p->lossyScale()) : scale);
}

Vec3 Transform::transformPoint(Vec3 local) const {
    const World& w = world();
    return applyTransform(w.m, local) + w.t;
}

Vec3 Transform::inverseTransformPoint(Vec3 point) const {
    const World& w = world();
    return applyTransform(w.inv, point) + w.invT;
}

void Transform::copyLocalFrom(const Transform& other) {
    setLocalPosition(other.localPosition_);
    setLocalRotation(other.localRotation_);
    setLocalScale(other.localScale_);
}

}  // namespace m3::plat
