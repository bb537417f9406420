#include "platform/anim/Skeleton.h"

#include <cmath>
#include <utility>

namespace m3::plat {

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
    bones_.reserve(data_->bones().size());
    for (const BoneData& b : data_->bones()) bones_.push_back(Bone{b});
    if (!data_->skins().empty()) skin_ = data_->skins().front();
    setToSetupPose();
}

void Skeleton::setToSetupPose() {
    for (Bone& b : bones_) {
        b.x = b.setup.x;
        b.y = b.setup.y;
        b.rotation = b.setup.rotation;
        b.scaleX = b.setup.scaleX;
        b.scaleY = b.setup.scaleY;
    }
    updateWorldTransform();
}

void Skeleton::applyAnimation(const SkeletonAnimationData& animation, float time) {
    for (const BoneTimeline& line : animation.bones) {
        if (line.bone < 0 || static_cast<std::size_t>(line.bone) >= bones_.size()) continue;
        Bone& b = bones_[static_cast<std::size_t>(line.bone)];
        if (!line.rotate.empty()) b.rotation = b.setup.rotation + line.rotate.value(time).x;
        if (!line.translate.empty()) {
            const BoneKey k = line.translate.value(time);
            b.x = b.setup.x + k.x;
            b.y = b.setup.y + k.y;
        }
        if (!line.scale.empty()) {
            const BoneKey k = line.scale.value(time);
            b.scaleX = b.setup.scaleX * k.x;
            b.scaleY = b.setup.scaleY * k.y;
        }
    }
}

void Skeleton::updateWorldTransform() {
    constexpr float kRadians = 3.14159265358979f / 180.0f;
    // Parents come before their children, so one pass in order suffices.
    for (Bone& bone : bones_) {
        const float r = bone.rotation * kRadians;
        const float cs = std::cos(r);
        const float sn = std::sin(r);
        const float la = cs * bone.scaleX, lb = -sn * bone.scaleY;
        const float lc = sn * bone.scaleX, ld = cs * bone.scaleY;
        if (bone.parent() < 0) {
            bone.a = la;
            bone.b = lb;
            bone.c = lc;
            bone.d = ld;
            bone.worldX = bone.x;
            bone.worldY = bone.y;
            continue;
        }
        const Bone& p = bones_[static_cast<std::size_t>(bone.parent())];
        bone.a = p.a * la + p.b * lc;
        bone.b = p.a * lb + p.b * ld;
        bone.c = p.c * la + p.d * lc;
        bone.d = p.c * lb + p.d * ld;
        bone.worldX = p.a * bone.x + p.b * bone.y + p.worldX;
        bone.worldY = p.c * bone.x + p.d * bone.y + p.worldY;
    }
}

float Bone::worldRotation() const {
    if (parent() < 0) return rotation;
    return std::atan2(c, a) * 180.0f / 3.14159265358979f;
}

float Bone::worldScaleX() const {
    return parent() < 0 ? scaleX : std::sqrt(a * a + c * c);
}

float Bone::worldScaleY() const {
    return parent() < 0 ? scaleY : std::sqrt(b * b + d * d);
}

Bone* Skeleton::findBone(std::string_view name) {
    for (Bone& b : bones_) {
        if (b.name() == name) return &b;
    }
    return nullptr;
}

bool Skeleton::setSkin(std::string_view name) {
    if (!data_->hasSkin(name)) return false;
    skin_ = std::string(name);
    return true;
}

}  // namespace m3::plat
