#pragma once

// Transform: a scene object's placement. Local values are relative to the parent; world values
// compose up the chain (position, then rotation, then scale). lossyScale ignores the skew a rotated
// parent with uneven scale would add, as the engine does.
//
// It also carries the layout flags a RectTransform keys its cached rect on: layoutDirty (this
// node's rect and placement, and those of every node below, may be stale; set down the tree, so a
// clean node has clean ancestors) and placementDirty (only this node's own x, y). Every change of
// a local value counts as a change of the scene (SceneManager::touch).
//
// World values are kept: a change of a local value or of the parent marks this node and every
// node below stale (stopping where already marked, so a clean node has clean ancestors), and a
// query brings the stale part of the chain above up to date once, so asking a clean node costs a
// few multiplications whatever its depth.

#include "platform/base/Math.h"

#include <cstdint>

namespace m3::plat {

class Node;

class Transform {
public:
    explicit Transform(const Node& node) : node_(node) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    // ---- Local ----
    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 position);
    Quat localRotation() const { return localRotation_; }
    void setLocalRotation(Quat rotation);
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 scale);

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

    // ---- Layout flags (for RectTransform) ----
    bool layoutDirty() const { return layoutDirty_; }
    bool placementDirty() const { return placementDirty_; }
    void markLayoutDirty() const;  // this node and every node below; stops where already marked
    void markPlacementDirty() const { placementDirty_ = true; }
    // The rect is current for this screen epoch; the placement follows from it.
    void markRectClean(std::uint64_t epoch) const;
    std::uint64_t layoutEpoch() const { return layoutEpoch_; }
    // The layout placed this node: its local x, y (no change notice when equal).
    void placeFromLayout(float x, float y);
    void markPlaced() const { placementDirty_ = false; }

    // The parent changed (the scene calls it on every reparent): the world values below go stale.
    void markWorldDirty() const;

private:
    // This space to world (linear part row-major, then the offset) and back, with the world
    // rotation and scale as the chain composes them.
    struct World {
        float m[9];
        Vec3 t;
        float inv[9];
        Vec3 invT;
        Quat rotation;
        Vec3 scale;
    };
    const Transform* parent() const;
    void changed();
    const World& world() const;  // current: the stale ancestors first
    void computeWorld(const Transform* parent) const;

    const Node& node_;
    Vec3 localPosition_;
    Quat localRotation_;
    Vec3 localScale_{1.0f, 1.0f, 1.0f};
    mutable bool layoutDirty_ = true;
    mutable bool placementDirty_ = true;
    mutable std::uint64_t layoutEpoch_ = 0;
    mutable bool worldDirty_ = true;
    mutable World world_{};
};

}  // namespace m3::plat
