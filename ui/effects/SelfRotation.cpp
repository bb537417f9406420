/*
 * Carries the spin across instances through one static set of angles, written on disable and read
 * on enable.
 */
#include "ui/effects/SelfRotation.h"

#include "platform/Platform.h"
#include "platform/anim/TweenTargets.h"
#include "platform/scene/Node.h"

namespace m3 {

void SelfRotation::onEnable() {
    node().transform().setLocalRotation(plat::Quat::fromEuler(localEulerAngles_));
}

void SelfRotation::onDisable() {
    localEulerAngles_ = plat::eulerAngles(node().transform().localRotation());
}

void SelfRotation::fixedUpdate() {
    const float degrees = Speed * static_cast<float>(platform().time().fixedDeltaTime());
    plat::Transform& t = node().transform();
    // Multiplying on the right turns about the object's own axis; -30 degrees per second with a
    // 0.02 s step gives -0.6 degrees.
    t.setLocalRotation(t.localRotation() * plat::Quat::fromEuler({0.0f, 0.0f, degrees}));
}

}  // namespace m3
