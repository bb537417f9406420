#pragma once

// Physics: box colliders on layers and an overlap query over them, for the queries components run
// on the fixed step. No bodies, no dynamics, no rotation: a collider is the axis-aligned box of its
// size times its object's world scale, centred on the object's world position plus its offset.
// Colliders count while enabled on an active object; the query answers in the order they came.

#include "platform/base/Math.h"
#include "platform/scene/Component.h"

#include <cstdint>
#include <vector>

namespace m3::plat {

class BoxCollider : public Cloneable<BoxCollider> {
public:
    static constexpr int kLayers = 32;

    Vec3 center() const { return center_; }  // local offset, scaled with the object
    void setCenter(Vec3 c) { center_ = c; }
    Vec3 size() const { return size_; }
    void setSize(Vec3 s) { size_ = s; }
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer < 0 ? 0 : (layer >= kLayers ? kLayers - 1 : layer); }

    // The world box as (min corner, max corner).
    struct Box {
        Vec3 min, max;
    };
    Box worldBox() const;

protected:
    void onEnable() override;
    void onDisable() override;

private:
    Vec3 center_{0.0f, 0.0f, 0.0f};
    Vec3 size_{1.0f, 1.0f, 1.0f};
    int layer_ = 0;
};

class Physics {
public:
    static constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;

    // Every counted collider on a layer of the mask whose box meets the box of that centre and
    // half extents (touching counts), in the order they came.
    std::vector<BoxCollider*> overlapBox(Vec3 center, Vec3 halfExtents, std::uint32_t layerMask) const;
    std::size_t colliderCount() const { return colliders_.size(); }

private:
    friend class BoxCollider;
    std::vector<BoxCollider*> colliders_;
};

}  // namespace m3::plat
