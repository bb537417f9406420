/*
 * A message starts or restarts the shake by setting the timers and the amplitude, and update then
 * moves the camera until the time has run out. _isShaking links the two: while it is set,
 * _originalPos is the rest position and must not be recorded again.
 */
#include "ui/effects/ShakeCameraRect.h"

#include "core/app/DispatcherName.h"
#include "core/app/MessageDispatcher.h"
#include "core/app/MessageHandler.h"

#include "platform/Platform.h"
#include "platform/scene/Node.h"

#include <algorithm>
#include <any>
#include <cstdint>

namespace m3 {

namespace {
MessageHandler handlerOf(ShakeCameraRect& shake) {
    // The ownership check holds a Ref and asks whether the component is still alive, so it does
    // not depend on a raw pointer.
    return MessageHandler(&shake, &ShakeCameraRect::OnReceiveShakeCamera)
        .OwnedBy([ref = plat::Ref<ShakeCameraRect>(shake)] { return ref.alive(); });
}
}  // namespace

plat::Node& ShakeCameraRect::camera() {
    plat::Node* cam = _camTransform.get();
    return cam ? *cam : node();
}

void ShakeCameraRect::awake() {
    MessageDispatcher::AddListener(DispatcherName::BATTLE_SHAKE_CAMERA, handlerOf(*this));
}

void ShakeCameraRect::onDestroy() {
    MessageDispatcher::RemoveListener(DispatcherName::BATTLE_SHAKE_CAMERA, handlerOf(*this));
}

void ShakeCameraRect::OnReceiveShakeCamera(const IMessage& message) {
    // During a shake the camera stands at a random offset, and recording that would shift its rest
    // position for good.
    if (!_isShaking) _originalPos = camera().transform().localPosition();
    _shakeTime = kShakeSeconds;
    _shakeTotalTime = kShakeSeconds;
    int32_t level = 0;
    // The pointer form of any_cast gives null for another type instead of throwing, so level stays
    // 0 and the amplitudes are left as they are.
    if (const auto* i = std::any_cast<int32_t>(&message.Data)) level = *i;
    const float amounts[] = {_shakeLevel1, _shakeLevel2, _shakeLevel3};
    if (level >= 1 && level <= 3) {
        _shakeAmount = amounts[level - 1];
        _shakeStartAmount = amounts[level - 1];
    }
    _isShaking = true;
}

void ShakeCameraRect::update() {
    if (!_isShaking) return;
    plat::Transform& cam = camera().transform();
    const float dt = static_cast<float>(platform().time().deltaTime());
    if (_shakeTime > 0.0f) {
        // Level 2 loses 0.05 / 0.8 * 0.016 = 0.001 in a 16 ms frame; max stops the last step from
        // going below 0.
        if (_shakeTotalTime > 0.0f)
            _shakeAmount = std::max(0.0f, _shakeAmount - _shakeStartAmount / _shakeTotalTime * dt);
        cam.setLocalPosition(_originalPos + insideUnitSphere(random) * _shakeAmount);
        // The factor speeds up only the clock: at 2 the shake ends after 0.4 s, with the amplitude
        // about halved.
        _shakeTime -= dt * _decreaseFactor;
    } else {
        _shakeTime = 0.0f;
        cam.setLocalPosition(_originalPos);
        _isShaking = false;
    }
}

}  // namespace m3
