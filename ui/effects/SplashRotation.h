#pragma once

// SplashRotation: swings its local angles from StartRotation to TargetRotation over RotateTime
// seconds, in fixed steps; StartRotate begins the swing again. It also runs once from creation.

#include "platform/base/Math.h"
#include "platform/scene/Component.h"

namespace m3 {

class SplashRotation : public plat::Cloneable<SplashRotation> {
public:
    plat::Vec3 StartRotation;
    plat::Vec3 TargetRotation;
    float RotateTime = 1.0f;  // seconds

    void StartRotate();
    float progress() const { return timer_; }

protected:
    void fixedUpdate() override;

private:
    float timer_ = 0.0f;
};

}  // namespace m3
