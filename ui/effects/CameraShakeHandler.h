#pragma once

// CameraShakeHandler: a general camera shake. While ShakeTime (set by its owner) is above 0 the
// local position is the position recorded at enable plus a random offset of ShakeAmount (no decay),
// and ShakeTime runs down by frame time x DecreaseFactor; otherwise it is held at the recorded position.

#include "ui/effects/EffectDraws.h"

#include "platform/base/Math.h"
#include "platform/base/Ref.h"
#include "platform/scene/Component.h"

namespace m3 {

namespace plat {
class Node;
}

class CameraShakeHandler : public plat::Cloneable<CameraShakeHandler> {
public:
    plat::Ref<plat::Node> CamTransform;  // its own node when not set
    float ShakeTime = 0.0f;
    float ShakeAmount = 0.15f;
    float DecreaseFactor = 1.0f;
    plat::Random random{kEffectSeed};

    plat::Vec3 originalPosition() const { return _originalPos; }

protected:
    void awake() override;
    void onEnable() override;
    void update() override;

private:
    plat::Vec3 _originalPos;
};

}  // namespace m3
