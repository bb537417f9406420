#pragma once

// GameInitializer: runs the application's start-up pipeline once the handlers exist.
// Thin framework base, filled in by the start-up pipeline; until then it holds only what the application
// object relies on. The application object creates the first registered subclass in its place.

#include "platform/scene/Component.h"

namespace m3 {

class GameInitializer : public plat::Component {
public:
    virtual void LogOut() {}  // called by GameManager::Logout; the base has nothing to reset
};

}  // namespace m3
