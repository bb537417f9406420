#pragma once

// VibratorHandler: the device's vibration service.
// Thin framework base, filled in by the device services; until then it holds only what the application object
// relies on. The application object creates the first registered subclass in its place.

#include "platform/scene/Component.h"

namespace m3 {

class VibratorHandler : public plat::Component {
public:
    virtual void LogOut() {}  // called by GameManager::Logout; the base has nothing to reset
};

}  // namespace m3
