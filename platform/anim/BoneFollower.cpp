/*
 * Copies the pose of one named bone onto the follower's own node. Both followNow versions resolve
 * their skeleton reference and hand it to the shared follow, which computes the flip signs first
 * and then applies position, rotation and scale in turn, each behind its own switch. The skeleton
 * must already be posed for the frame, since the bone's world values are read as they stand.
 */
#include "platform/anim/BoneFollower.h"

#include "platform/scene/Node.h"
#include "platform/ui/RectTransform.h"

#include <cmath>

namespace m3::plat {

void BoneFollower::remapReferences(const RefRemap& remap) {
    skeletonAnimation = remap(skeletonAnimation);
}

void BoneFollowerGraphic::remapReferences(const RefRemap& remap) {
    skeletonGraphic = remap(skeletonGraphic);
}

void BoneFollower::followNow() {
    if (const SkeletonAnimation* skeleton = skeletonAnimation.get()) follow(*skeleton, skeleton->node());
}

void BoneFollowerGraphic::followNow() {
    if (const SkeletonGraphic* skeleton = skeletonGraphic.get()) follow(*skeleton, skeleton->node());
}

void BoneFollowerBase::follow(const SkeletonPlayer& player, const Node& skeletonNode) {
    // An invalid player or an unknown bone name returns before anything is written, so the node
    // keeps its last placement.
    if (!player.valid()) return;
    const Bone* bone = player.skeleton()->findBone(boneName);
    if (!bone) return;
    const Skeleton& pose = *player.skeleton();
    // With followSkeletonFlip off both signs stay 1, so position and rotation ignore the
    // skeleton's flips as well, not just scale.
    const float sx = followSkeletonFlip && pose.flipX ? -1.0f : 1.0f;
    const float sy = followSkeletonFlip && pose.flipY ? -1.0f : 1.0f;
    const Transform& from = skeletonNode.transform();
    Transform& self = node().transform();
    if (followXYPosition || followZPosition) {
        const Vec3 world = from.transformPoint({bone->worldX * sx, bone->worldY * sy, 0.0f});
        RectTransform* rect = node().getComponent<RectTransform>();
        if (rect) rect->syncPlacement();  // its x, y as laid out, before they are moved
        Vec3 at = self.position();
        if (followXYPosition) {
            at.x = world.x;
            at.y = world.y;
        }
        if (followZPosition) at.z = world.z;
        // Taken after syncPlacement and before the move, so the difference below is this call's
        // shift alone, in the parent's space like the anchored position.
        const Vec3 before = self.localPosition();
        self.setPosition(at);
        if (rect && followXYPosition) {
            // A laid-out node keeps its place in its anchored position: the layout would put a
            // bare transform move back on the next pass.
            const Vec3 moved = self.localPosition();
            rect->setAnchoredPosition(rect->anchoredPosition() +
                                      Vec2{moved.x - before.x, moved.y - before.y});
            rect->syncPlacement();
        }
    }
    if (followRotation) {
        // A flip on one axis mirrors the turn.
        const float degrees = sx * sy < 0.0f ? -bone->worldRotation() : bone->worldRotation();
        self.setRotation(from.rotation() * Quat::fromEuler({0.0f, 0.0f, degrees}));
    }
    if (followLocalScale || followSkeletonFlip) {
        Vec3 scale = self.localScale();
        if (followLocalScale) {
            scale.x = bone->worldScaleX();
            scale.y = bone->worldScaleY();
        }
        if (followSkeletonFlip) {
            // The magnitude is taken first so the result doesn't depend on the previous frame: at
            // -2 with flipX set, fabs gives 2 and the sign -2 again, where a plain product would
            // swing between -2 and 2.
            scale.x = std::fabs(scale.x) * sx;
            scale.y = std::fabs(scale.y) * sy;
        }
        self.setLocalScale(scale);
    }
}

}  // namespace m3::plat
