/*
 * A run has two stages: PlayScoreAnimation stores the callback and schedules a delayed call, and
 * DoPlayScoreAnimation then starts the tweens.
 */
#include "ui/effects/ScoreAnimation.h"

#include "platform/Platform.h"
#include "platform/scene/Node.h"
#include "platform/ui/Text.h"

#include <utility>

namespace m3 {

void ScoreAnimation::PlayScoreAnimation(std::function<void()> onComplete) {
    _onAnimationComplete = std::move(onComplete);
    if (plat::Text* text = node().getComponent<plat::Text>()) {
        plat::Color c = text->color();
        c.a = 1.0f;
        text->setColor(c);
    }
    // This has to precede the assignment below, because it kills whatever pendingStart_ holds at
    // that moment.
    StopScoreAnimation();
    pendingStart_ =
        plat::Tweens::of(platform()).delayedCall(*this, kStartDelay, [this] { DoPlayScoreAnimation(); });
}

void ScoreAnimation::StopScoreAnimation() {
    pendingStart_.kill();
    plat::Tweens::of(platform()).killTarget(node());
}

void ScoreAnimation::DoPlayScoreAnimation() {
    plat::Tweens& tweens = plat::Tweens::of(platform());
    // The rise is relative to the current height: a run from 2 ends at 3, and the next goes on to
    // 4 unless the object is moved back.
    const float y = node().transform().localPosition().y;
    tweens.localMoveAxis(node(), 1, y + kRise, kSeconds).onComplete([this] {
        if (_onAnimationComplete) _onAnimationComplete();
    });
    if (plat::Text* text = node().getComponent<plat::Text>()) tweens.fade(*text, 0.0f, kSeconds);
}

}  // namespace m3
