#pragma once

// Skeleton: the posable instance of SkeletonData: its bones (set up from the data), the current
// skin, what each slot shows, flips and alpha. A bone's world placement (into the skeleton node's
// own space, flips left out) follows its parents; updateWorldTransform() recomputes it after the
// local values change. The setup pose also puts each slot back on its skin's sprite (else its own),
// shown; an animation's attachment keys then change it.

#include "platform/anim/SkeletonData.h"
#include "platform/base/Math.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace m3::plat {

struct Bone {
    BoneData setup;  // the data's placement
    float x = 0.0f;
    float y = 0.0f;
    float rotation = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    // World placement: a point (px, py) of the bone's space lies at
    // (a px + b py + worldX, c px + d py + worldY) in the skeleton's.
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f;
    float worldX = 0.0f;
    float worldY = 0.0f;

    const std::string& name() const { return setup.name; }
    int parent() const { return setup.parent; }
    float worldRotation() const;  // degrees; a bone without parent: its own rotation
    float worldScaleX() const;    // a bone without parent: its own scale
    float worldScaleY() const;
    Vec2 toSkeleton(Vec2 local) const {
        return {a * local.x + b * local.y + worldX, c * local.x + d * local.y + worldY};
    }
};

// What one slot shows now: a sprite name into the data ("" draws the rect in its colour), or nothing.
struct Slot {
    std::string_view sprite;
    bool visible = true;
};

// One slot's rect as the pose places it in the skeleton node's own space, flips applied.
struct SlotQuad {
    std::size_t slot = 0;     // index into the data's slots
    std::string_view sprite;  // the sprite the slot shows
    Vec2 corners[4];          // lower-left, upper-left, upper-right, lower-right of the slot's rect
    Color color;              // the slot's colour, its alpha times the skeleton's
};

class Skeleton {
public:
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);

    const SkeletonData& data() const { return *data_; }
    void setToSetupPose();  // also updates the world placement
    // The animation's tracks at time seconds, on top of the current local values.
    void applyAnimation(const SkeletonAnimationData& animation, float time);
    void updateWorldTransform();
    // The shown slots with a size, in draw order.
    std::vector<SlotQuad> slotQuads() const;
    const std::vector<Slot>& slots() const { return slots_; }
    const Slot* findSlot(std::string_view name) const;
    Bone* findBone(std::string_view name);
    const std::vector<Bone>& bones() const { return bones_; }

    // False, skin unchanged, for a skin the data lacks; else the slots go back to their setup.
    bool setSkin(std::string_view name);
    const std::string& skin() const { return skin_; }

    bool flipX = false;
    bool flipY = false;
    float alpha = 1.0f;

private:
    void setSlotsToSetup();

    std::shared_ptr<const SkeletonData> data_;
    std::vector<Bone> bones_;
    std::vector<Slot> slots_;
    std::vector<std::string_view> skinSprites_;  // per slot, the skin's sprite or the slot's own
    std::string skin_;
};

}  // namespace m3::plat
