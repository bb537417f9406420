/*
 * Plays the pop as one sequence of scale steps that overshoots, undershoots and settles.
 */
#include "ui/framework/SingletonWindow.h"

#include "platform/anim/Ease.h"

namespace m3::ui {

void PlayCommonPop(plat::Node& target, std::function<void()> onComplete) {
    plat::Tweens& tweens = plat::Tweens::of(target.platform());
    // The scale at the call is where the last step ends: from 1 it runs 1.015, 0.987, 1. Start it
    // on a target at rest.
    const float s = target.transform().localScale().x;
    plat::SequenceHandle pop = tweens.sequence();
    pop.append(tweens.scale(target, s * 1.015f, 0.096).setEase(plat::Ease::Linear))
        .append(tweens.scale(target, s * 0.987f, 0.096).setEase(plat::Ease::Linear))
        .append(tweens.scale(target, s, 0.08).setEase(plat::Ease::Linear));
    if (onComplete) pop.onComplete(std::move(onComplete));
}

}  // namespace m3::ui
