/*
 * Advances timer_ as a fraction of the swing and blends the angles axis by axis, so 0 to 720 makes
 * two full turns.
 */
#include "ui/effects/SplashRotation.h"

#include "platform/Platform.h"
#include "platform/anim/TweenTargets.h"
#include "platform/scene/Node.h"

#include <algorithm>

namespace m3 {

void SplashRotation::StartRotate() {
    node().transform().setLocalRotation(plat::Quat::fromEuler(StartRotation));
    timer_ = 0.0f;
}

void SplashRotation::fixedUpdate() {
    if (timer_ > 1.0f) return;
    const float step = static_cast<float>(platform().time().fixedDeltaTime());
    // A RotateTime of zero or less adds 2, which ends the swing in one step at the target.
    timer_ += RotateTime > 0.0f ? step / RotateTime : 2.0f;
    const float p = std::clamp(timer_, 0.0f, 1.0f);
    node().transform().setLocalRotation(
        plat::Quat::fromEuler(StartRotation + (TargetRotation - StartRotation) * p));
}

}  // namespace m3
