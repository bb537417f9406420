#pragma once

// SelfRotation: spins its object about its own z axis by Speed degrees per second, in fixed steps.
// The angles are shared by the class: an instance that is disabled saves its local angles and one
// that is enabled takes them, so a spinner that reappears goes on from where the last one stopped.

#include "platform/base/Math.h"
#include "platform/scene/Component.h"

namespace m3 {

class SelfRotation : public plat::Cloneable<SelfRotation> {
public:
    float Speed = -30.0f;  // degrees per second

    static plat::Vec3 SavedAngles() { return localEulerAngles_; }
    static void ResetSavedAngles() { localEulerAngles_ = {}; }  // tests and application teardown

protected:
    void onEnable() override;
    void onDisable() override;
    void fixedUpdate() override;

private:
    static inline plat::Vec3 localEulerAngles_{};
};

}  // namespace m3
