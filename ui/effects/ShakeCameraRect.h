#pragma once

// ShakeCameraRect: shakes the battle camera on "BATTLE_SHAKE_CAMERA" (data: an int32 level). A shake
// lasts 0.8 s with an amplitude falling linearly from the level's amplitude to 0, around the local
// position recorded when the first of a run of shakes began, and then puts the camera back there
// exactly. Level 1, 2 or 3 picks _shakeLevel1..3; another level keeps the current amplitude.
// It listens from its first activation until it is destroyed.

#include "ui/effects/EffectDraws.h"

#include "core/app/Message.h"

#include "platform/base/Math.h"
#include "platform/base/Ref.h"
#include "platform/scene/Component.h"

namespace m3 {

namespace plat {
class Node;
}

class ShakeCameraRect : public plat::Cloneable<ShakeCameraRect> {
public:
    static constexpr float kShakeSeconds = 0.8f;

    plat::Ref<plat::Node> _camTransform;  // its own node when not set
    float _shakeTime = 0.0f;
    float _shakeTotalTime = 0.0f;
    float _shakeAmount = 0.15f;
    float _shakeStartAmount = 0.15f;
    float _decreaseFactor = 1.0f;
    plat::Vec3 _originalPos;
    bool _isShaking = false;
    float _shakeLevel1 = 0.03f;
    float _shakeLevel2 = 0.05f;
    float _shakeLevel3 = 0.07f;

    plat::Random random{kEffectSeed};

    void OnReceiveShakeCamera(const IMessage& message);

protected:
    void awake() override;
    void update() override;
    void onDestroy() override;

private:
    plat::Node& camera();
};

}  // namespace m3
