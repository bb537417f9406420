#pragma once

// Transform: a scene object's placement. Local values are relative to the parent; world values
// compose up the chain (position, then rotation, then scale). lossyScale ignores the skew a rotated
// parent with uneven scale would add, as the engine does.

#include "platform/base/Math.h"

namespace m3::plat {

class Node;

class Transform {
public:
    explicit Transform(const Node& node) : node_(node) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    // ---- Local ----
    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 position) { localPosition_ = position; }
    Quat localRotation() const { return localRotation_; }
    void setLocalRotation(Quat rotation) { localRotation_ = rotation; }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 scale) { localScale_ = scale; }

    // ---- World ----
    Vec3 position() const;
    void setPosition(Vec3 position);
    Quat rotation() const;
    void setRotation(Quat rotation);
    Vec3 lossyScale() const;
    void setLossyScale(Vec3 scale);  // the local scale that gives this world scale under the parent

    Vec3 transformPoint(Vec3 local) const;         // this object's space -> world
    Vec3 inverseTransformPoint(Vec3 world) const;  // world -> this object's space

    void copyLocalFrom(const Transform& other);

private:
    const Transform* parent() const;

    const Node& node_;
    Vec3 localPosition_;
    Quat localRotation_;
    Vec3 localScale_{1.0f, 1.0f, 1.0f};
};

}  // namespace m3::plat
