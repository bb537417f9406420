/*
 * Jitters a camera node around a recorded local position: awake settles which node, onEnable
 * records where it rests, and update applies the offset or pins it back.
 */
#include "ui/effects/CameraShakeHandler.h"

#include "platform/Platform.h"
#include "platform/scene/Node.h"

namespace m3 {

void CameraShakeHandler::awake() {
    if (!CamTransform.get()) CamTransform = plat::Ref<plat::Node>(node());
}

void CameraShakeHandler::onEnable() {
    if (plat::Node* cam = CamTransform.get()) _originalPos = cam->transform().localPosition();
}

void CameraShakeHandler::update() {
    plat::Node* cam = CamTransform.get();
    if (!cam) return;
    if (ShakeTime > 0.0f) {
        cam->transform().setLocalPosition(_originalPos + insideUnitSphere(random) * ShakeAmount);
        ShakeTime -= static_cast<float>(platform().time().deltaTime()) * DecreaseFactor;
    } else {
        // The last step can overshoot, say from 0.01 to -0.006 after a 0.016 s frame.
        ShakeTime = 0.0f;
        cam->transform().setLocalPosition(_originalPos);
    }
}

}  // namespace m3
