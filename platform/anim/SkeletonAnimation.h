#pragma once

// SkeletonAnimation: a skeleton in the world, played in the animation phase (10) on game time
// times timeScale. It is initialized (skeleton and animation state built) when it awakes with data,
// or by initialize(); until then valid() is false and state() and skeleton() are null.

#include "platform/anim/AnimationState.h"
#include "platform/anim/Skeleton.h"
#include "platform/anim/SkeletonData.h"
#include "platform/scene/Component.h"

#include <memory>
#include <string>

namespace m3::plat {

class SkeletonAnimation : public Cloneable<SkeletonAnimation> {
public:
    SkeletonAnimation() = default;
    SkeletonAnimation(const SkeletonAnimation& other)
        : Cloneable(other), timeScale(other.timeScale), data_(other.data_) {}  // a copy starts uninitialized

    void setSkeletonData(std::shared_ptr<const SkeletonData> data);  // drops any built state
    const std::shared_ptr<const SkeletonData>& skeletonData() const { return data_; }

    void initialize(bool overwrite = false);  // nothing without data; rebuilds only when asked
    bool valid() const { return state_ != nullptr; }
    AnimationState* state() const { return state_.get(); }
    Skeleton* skeleton() const { return skeleton_.get(); }
    const std::string& name() const;  // its node's name

    float timeScale = 1.0f;
    void update(double seconds);  // the animation phase calls it with the frame's delta

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;

private:
    void animationStep();

    std::shared_ptr<const SkeletonData> data_;
    std::unique_ptr<Skeleton> skeleton_;
    std::unique_ptr<AnimationState> state_;
};

}  // namespace m3::plat
