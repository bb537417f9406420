#include "platform/scene/Transform.h"

#include "platform/base/Services.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneManager.h"

#include <vector>

namespace m3::plat {

void Transform::changed() const {
    if (node_.isRegistered()) node_.platform().scenes().touch();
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
    if (layoutDirty_) return;                  // everything below is marked already
    std::vector<const Node*> pending{&node_};  // no recursion: trees may be deep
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

Vec3 Transform::position() const {
    const Transform* p = parent();
    return p ? p->transformPoint(localPosition_) : localPosition_;
}

void Transform::setPosition(Vec3 position) {
    const Transform* p = parent();
    setLocalPosition(p ? p->inverseTransformPoint(position) : position);
}

Quat Transform::rotation() const {
    const Transform* p = parent();
    return p ? p->rotation() * localRotation_ : localRotation_;
}

void Transform::setRotation(Quat rotation) {
    const Transform* p = parent();
    setLocalRotation(p ? p->rotation().inverse() * rotation : rotation);
}

Vec3 Transform::lossyScale() const {
    const Transform* p = parent();
    return p ? Vec3::scale(p->lossyScale(), localScale_) : localScale_;
}

void Transform::setLossyScale(Vec3 scale) {
    const Transform* p = parent();
    setLocalScale(p ? Vec3::divide(scale, p->lossyScale()) : scale);
}

Vec3 Transform::transformPoint(Vec3 local) const {
    const Vec3 inParent = localPosition_ + localRotation_.rotate(Vec3::scale(localScale_, local));
    const Transform* p = parent();
    return p ? p->transformPoint(inParent) : inParent;
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    const Transform* p = parent();
    const Vec3 inParent = p ? p->inverseTransformPoint(world) : world;
    return Vec3::divide(localRotation_.inverse().rotate(inParent - localPosition_), localScale_);
}

void Transform::copyLocalFrom(const Transform& other) {
    setLocalPosition(other.localPosition_);
    setLocalRotation(other.localRotation_);
    setLocalScale(other.localScale_);
}

}  // namespace m3::plat
