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
    // A one-shot play subscribes its completion: a pooled copy takes that room when it is made,
    // not at its first play in the middle of a battle.
    state_->Complete.reserve(1);
    onBuilt();
}

void SkeletonPlayer::update(double seconds) {
    if (!state_) return;
    state_->update(seconds * timeScale);
    applyPose();
}

void SkeletonPlayer::applyPose() {
    if (!state_ || !skeleton_) return;
    Skeleton& s = *skeleton_;
    // With nothing playing the bones keep what they hold; else the tracks pose them from the
    // setup pose, higher tracks over lower ones.
    bool playing = false;
    for (int track = 0; track < AnimationState::kMaxTracks; ++track) {
        const std::shared_ptr<TrackEntry> entry = state_->getCurrent(track);
        if (!entry || !entry->animation) continue;
        if (!playing) s.setToSetupPose();
        playing = true;
        s.applyAnimation(*entry->animation, static_cast<float>(entry->animationTime()));
    }
    s.updateWorldTransform();
    onPosed();
}

}  // namespace m3::plat
