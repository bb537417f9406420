#pragma once

// Skeleton: the posable instance of SkeletonData: its bones (set up from the data), the current
// skin, flips and alpha.

#include "platform/anim/SkeletonData.h"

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

    const std::string& name() const { return setup.name; }
};

class Skeleton {
public:
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);

    const SkeletonData& data() const { return *data_; }
    void setToSetupPose();
    Bone* findBone(std::string_view name);
    const std::vector<Bone>& bones() const { return bones_; }

    bool setSkin(std::string_view name);  // false, skin unchanged, for a skin the data lacks
    const std::string& skin() const { return skin_; }

    bool flipX = false;
    bool flipY = false;
    float alpha = 1.0f;

private:
    std::shared_ptr<const SkeletonData> data_;
    std::vector<Bone> bones_;
    std::string skin_;
};

}  // namespace m3::plat
