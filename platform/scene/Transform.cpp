#include "platform/scene/Transform.h"

#include "platform/scene/Node.h"

namespace m3::plat {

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
    localPosition_ = p ? p->inverseTransformPoint(position) : position;
}

Quat Transform::rotation() const {
    const Transform* p = parent();
    return p ? p->rotation() * localRotation_ : localRotation_;
}

void Transform::setRotation(Quat rotation) {
    const Transform* p = parent();
    localRotation_ = p ? p->rotation().inverse() * rotation : rotation;
}

Vec3 Transform::lossyScale() const {
    const Transform* p = parent();
    return p ? Vec3::scale(p->lossyScale(), localScale_) : localScale_;
}

void Transform::setLossyScale(Vec3 scale) {
    const Transform* p = parent();
    localScale_ = p ? Vec3::divide(scale, p->lossyScale()) : scale;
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
    localPosition_ = other.localPosition_;
    localRotation_ = other.localRotation_;
    localScale_ = other.localScale_;
}

}  // namespace m3::plat
