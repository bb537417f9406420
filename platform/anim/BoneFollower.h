#pragma once

// Bone followers: keep their node on a bone of a skeleton, in late update (after the animation
// phase has posed it). BoneFollower follows a world skeleton, BoneFollowerGraphic a canvas one.
// Each switch picks what it copies: the bone's world x and y (through its parents), the
// skeleton's z, the bone's world rotation, its world scale as local scale, and the skeleton's flips. A
// follower without a skeleton, or whose bone is missing, leaves its node where it is.

#include "platform/anim/SkeletonAnimation.h"
#include "platform/base/Ref.h"
#include "platform/scene/Component.h"
#include "platform/ui/SkeletonGraphic.h"

#include <string>

namespace m3::plat {

class BoneFollowerBase : public Component {
public:
    std::string boneName;
    bool followXYPosition = true;
    bool followRotation = true;
    bool followZPosition = true;
    bool followLocalScale = false;
    bool followSkeletonFlip = true;

    virtual void followNow() = 0;  // what late update does

protected:
    BoneFollowerBase() = default;
    BoneFollowerBase(const BoneFollowerBase&) = default;
    void lateUpdate() override { followNow(); }
    // Places this node on the bone of `player`, whose node is `skeletonNode`.
    void follow(const SkeletonPlayer& player, const Node& skeletonNode);
};

class BoneFollower : public Cloneable<BoneFollower, BoneFollowerBase> {
public:
    Ref<SkeletonAnimation> skeletonAnimation;

    void followNow() override;

protected:
    void remapReferences(const RefRemap& remap) override;
};

class BoneFollowerGraphic : public Cloneable<BoneFollowerGraphic, BoneFollowerBase> {
public:
    Ref<SkeletonGraphic> skeletonGraphic;

    void followNow() override;

protected:
    void remapReferences(const RefRemap& remap) override;
};

}  // namespace m3::plat
