#include "platform/anim/SkeletonPlayer.h"

#include <utility>

namespace m3::plat {

void SkeletonPlayer::setSkeletonData(std::shared_ptr<const SkeletonData> data) {
    data_ = std::move(data);
    state_.reset();
    skeleton_.reset();
}

void SkeletonPlayer::initialize(bool overwrite) {
    if (!data_ || (valid() && !overwrite)) return;
    skeleton_ = std::make_unique<Skeleton>(data_);
    state_ = std::make_unique<AnimationState>(data_);
    onBuilt();
}

void SkeletonPlayer::update(double seconds) {
    if (state_) state_->update(seconds * timeScale);
}

}  // namespace m3::plat
