/*
 * The play methods set the state, update advances the timer and the frame index, and SetSprite
 * passes the frame's name to the targets. Playing, finishing and looping are decided in update
 * alone, apart from Stop.
 */
#include "ui/effects/SpriteRenderAnimation.h"

#include "core/log/LogUtil.h"

#include "platform/Platform.h"
#include "platform/scene/Node.h"

namespace m3 {

int SpriteRenderAnimation::FrameCount() const {
    if (SpriteFrames.empty()) {
        LogUtil::LogWarning("sprite数量为0!无序列帧动画!");
        return 0;
    }
    return static_cast<int>(SpriteFrames.size());
}

void SpriteRenderAnimation::SetSprite(int index) {
    // An index outside the list leaves the shown sprite unchanged, which also covers playing with
    // no sprites.
    if (index < 0 || static_cast<std::size_t>(index) >= SpriteFrames.size()) return;
    shown_ = SpriteFrames[static_cast<std::size_t>(index)];
    if (!hasNode()) return;
    for (SpriteFrameTarget* target : node().getComponents<SpriteFrameTarget>()) target->showSprite(shown_);
}

void SpriteRenderAnimation::PlayFromZeroFrame() {
    isPlaying_ = true;
    currentFrame_ = 0;
    timer_ = 0.0f;
    SetSprite(0);
}

// Only the timer restarts, so the animation goes on from currentFrame_.
void SpriteRenderAnimation::PlayFromOldFrame() {
    isPlaying_ = true;
    timer_ = 0.0f;
}

void SpriteRenderAnimation::start() {
    if (DoOnstart) PlayFromZeroFrame();
}

void SpriteRenderAnimation::onEnable() {
    if (DoOnEnable) PlayFromZeroFrame();
}

void SpriteRenderAnimation::update() {
    if (!isPlaying_) return;
    const int count = FrameCount();
    if (count <= 0) return;
    // timer_ restarts at each frame change, so the limit applies to the time spent on one frame,
    // not to the whole run.
    if (!Loop && timer_ >= LimitTime) return;
    timer_ += static_cast<float>(platform().time().deltaTime());
    if (FPS <= 0.0f || timer_ <= 1.0f / FPS) return;
    currentFrame_ += Foward ? 1 : -1;
    // Time beyond the interval is dropped and one update moves one frame at most, so slow updates
    // slow the animation down.
    timer_ = 0.0f;
    if (currentFrame_ >= 0 && currentFrame_ < count) {
        SetSprite(currentFrame_);
        return;
    }
    if (Loop) {
        // With 4 frames, going forward from 3 wraps to 0 and going backward from 0 wraps to 3.
        currentFrame_ = currentFrame_ >= count ? 0 : count - 1;
        if (OnStepComplete) OnStepComplete();
        SetSprite(currentFrame_);
        return;
    }
    // Cleared before the callback, so that OnComplete can start a new run without having it
    // cancelled here.
    isPlaying_ = false;
    if (OnComplete) OnComplete();
    if (HideOnComplete && hasNode() && !isDestroying()) node().setActive(false);
}

}  // namespace m3
