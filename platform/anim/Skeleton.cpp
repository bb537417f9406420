#include "platform/anim/Skeleton.h"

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
