#pragma once

// SkeletonPlayer: the skeleton state shared by a world skeleton (SkeletonAnimation) and a canvas
// one (SkeletonGraphic): the data, the posable skeleton, the animation state and the time scale.
// It is initialized (skeleton and state built) by initialize(); until then valid() is false and
// state() and skeleton() are null. A copy keeps the data and time scale and starts uninitialized.

#include "platform/anim/AnimationState.h"
#include "platform/anim/Skeleton.h"
#include "platform/anim/SkeletonData.h"

#include <memory>
#include <string>

namespace m3::plat {

class SkeletonPlayer {
public:
    void setSkeletonData(std::shared_ptr<const SkeletonData> data);  // drops any built state
    const std::shared_ptr<const SkeletonData>& skeletonData() const { return data_; }

    void initialize(bool overwrite = false);  // nothing without data; rebuilds only when asked
    bool valid() const { return state_ != nullptr; }
    AnimationState* state() const { return state_.get(); }
    Skeleton* skeleton() const { return skeleton_.get(); }

    float timeScale = 1.0f;
    // The animation phase calls it with the frame's delta; the bones then take the pose of the
    // tracks' current frames.
    void update(double seconds);
    void applyPose();  // the tracks' current frames on the setup pose, now

protected:
    SkeletonPlayer() = default;
    SkeletonPlayer(const SkeletonPlayer& other) : timeScale(other.timeScale), data_(other.data_) {}
    SkeletonPlayer& operator=(const SkeletonPlayer&) = delete;
    ~SkeletonPlayer() = default;

    // Runs after each build, for a player that puts more on a fresh skeleton (its skin).
    virtual void onBuilt() {}
    virtual void onPosed() {}  // after each pose, for a player that draws it

private:
    std::shared_ptr<const SkeletonData> data_;
    std::unique_ptr<Skeleton> skeleton_;
    std::unique_ptr<AnimationState> state_;
};

}  // namespace m3::plat
