#pragma once

// BoneFollower: keeps its node on a bone of a world skeleton, in late update (after the animation
// phase has posed it). Each switch picks what it copies: the bone's x and y, the skeleton's z, the
// bone's rotation, the bone's scale as local scale, and the skeleton's flips. A follower without a
// skeleton, or whose bone is missing, leaves its node where it is.

#include "platform/anim/SkeletonAnimation.h"
#include "platform/base/Ref.h"
#include "platform/scene/Component.h"

#include <string>

namespace m3::plat {

class BoneFollower : public Cloneable<BoneFollower> {
public:
    Ref<SkeletonAnimation> skeletonAnimation;
    std::string boneName;
    bool followXYPosition = true;
    bool followRotation = true;
    bool followZPosition = true;
    bool followLocalScale = false;
    bool followSkeletonFlip = true;

    void followNow();  // what late update does

protected:
    void lateUpdate() override { followNow(); }
    void remapReferences(const RefRemap& remap) override;
};

}  // namespace m3::plat
