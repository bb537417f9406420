#pragma once

// ScoreAnimation: a score pop-up on a world-space text (a Text under a world canvas). Playing
// shows the text fully opaque, stops an earlier run and, 0.5 s later, moves the object up by 1
// (local y) over 0.3 s, calling back when the move completes, while the text fades out over 0.3 s.
// Stopping cancels a pending start and the object's move; a fade already running goes on.

#include "platform/anim/Tweens.h"
#include "platform/scene/Component.h"

#include <functional>

namespace m3 {

class ScoreAnimation : public plat::Cloneable<ScoreAnimation> {
public:
    static constexpr double kStartDelay = 0.5;
    static constexpr double kSeconds = 0.3;
    static constexpr float kRise = 1.0f;

    void PlayScoreAnimation(std::function<void()> onComplete);
    void StopScoreAnimation();
    void DoPlayScoreAnimation();

private:
    std::function<void()> _onAnimationComplete;
    plat::TweenHandle pendingStart_;
};

}  // namespace m3
