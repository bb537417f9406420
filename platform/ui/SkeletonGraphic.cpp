#include "platform/ui/SkeletonGraphic.h"

#include "platform/base/Delegate.h"
#include "platform/base/Services.h"
#include "platform/loop/FrameLoop.h"
#include "platform/scene/Node.h"

namespace m3::plat {

const std::string& SkeletonGraphic::name() const {
    static const std::string none;
    return hasNode() ? node().name() : none;
}

void SkeletonGraphic::awake() {
    initialize();
    if (!animationName.empty() && state()) state()->setAnimation(0, animationName, loop);
}

void SkeletonGraphic::onBuilt() {
    if (!skinName.empty()) skeleton()->setSkin(skinName);
}

void SkeletonGraphic::onEnable() {
    Graphic::onEnable();
    platform()
        .loop()
        .callbacks(Phase::Animation)
        .add(Delegate<>::bind(*this, &SkeletonGraphic::animationStep));
}

void SkeletonGraphic::onDisable() {
    platform()
        .loop()
        .callbacks(Phase::Animation)
        .remove(Delegate<>::bind(*this, &SkeletonGraphic::animationStep));
}

void SkeletonGraphic::animationStep() {
    if (isActiveAndEnabled()) update(platform().time().deltaTime());
}

}  // namespace m3::plat
