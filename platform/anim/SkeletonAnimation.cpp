#include "platform/anim/SkeletonAnimation.h"

#include "platform/Platform.h"
#include "platform/base/Delegate.h"
#include "platform/scene/Node.h"

#include <utility>

namespace m3::plat {

void SkeletonAnimation::setSkeletonData(std::shared_ptr<const SkeletonData> data) {
    data_ = std::move(data);
    state_.reset();
    skeleton_.reset();
}

void SkeletonAnimation::initialize(bool overwrite) {
    if (!data_ || (valid() && !overwrite)) return;
    skeleton_ = std::make_unique<Skeleton>(data_);
    state_ = std::make_unique<AnimationState>(data_);
}

const std::string& SkeletonAnimation::name() const {
    static const std::string none;
    return hasNode() ? node().name() : none;
}

void SkeletonAnimation::update(double seconds) {
    if (state_) state_->update(seconds * timeScale);
}

void SkeletonAnimation::awake() {
    initialize();
}

void SkeletonAnimation::onEnable() {
    platform()
        .loop()
        .callbacks(Phase::Animation)
        .add(Delegate<>::bind(*this, &SkeletonAnimation::animationStep));
}

void SkeletonAnimation::onDisable() {
    platform()
        .loop()
        .callbacks(Phase::Animation)
        .remove(Delegate<>::bind(*this, &SkeletonAnimation::animationStep));
}

void SkeletonAnimation::animationStep() {
    if (isActiveAndEnabled()) update(platform().time().deltaTime());
}

}  // namespace m3::plat
