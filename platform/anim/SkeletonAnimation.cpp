/*
 * Builds a skeleton when the component awakes and plays it while enabled: the frame loop's
 * Animation phase calls animationStep(), which hands the frame's delta time to update().
 */
#include "platform/anim/SkeletonAnimation.h"

#include "platform/base/Delegate.h"
#include "platform/base/Services.h"
#include "platform/loop/FrameLoop.h"
#include "platform/scene/Node.h"

namespace m3::plat {

const std::string& SkeletonAnimation::name() const {
    static const std::string none;
    return hasNode() ? node().name() : none;
}

void SkeletonAnimation::awake() {
    initialize();
    // Without data initialize() builds nothing, and there is no state to start.
    if (!animationName.empty() && state()) state()->setAnimation(0, animationName, loop);
}

// Called at the end of initialize(), so the skin is on before awake() starts the animation.
void SkeletonAnimation::onBuilt() {
    if (!skinName.empty()) skeleton()->setSkin(skinName);
}

void SkeletonAnimation::onEnable() {
    platform()
        .loop()
        .callbacks(Phase::Animation)
        .add(Delegate<>::bind(*this, &SkeletonAnimation::animationStep));
}

void SkeletonAnimation::onDisable() {
    // The delegate must bind the same object and method as in onEnable() to match it.
    platform()
        .loop()
        .callbacks(Phase::Animation)
        .remove(Delegate<>::bind(*this, &SkeletonAnimation::animationStep));
}

void SkeletonAnimation::animationStep() {
    if (isActiveAndEnabled()) update(platform().time().deltaTime());
}

}  // namespace m3::plat
