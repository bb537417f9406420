/*
 * Keeps the running angles in a field and rebuilds the rotation from them in each update,
 * overwriting turns made elsewhere.
 */
#include "ui/effects/Rotate.h"

#include "platform/Platform.h"
#include "platform/anim/TweenTargets.h"
#include "platform/scene/Node.h"

namespace m3 {

void Rotate::start() {
    angle = plat::eulerAngles(node().transform().rotation());
}

void Rotate::update() {
    angle.y += 100.0f * static_cast<float>(platform().time().deltaTime());
    node().transform().setRotation(plat::Quat::fromEuler(angle));
}

}  // namespace m3
