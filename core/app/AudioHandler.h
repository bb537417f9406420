#pragma once

// AudioHandler: the game's sound service (music, effects, volumes).
// Thin framework base, filled in by the audio layer; until then it holds only what the application object
// relies on. The application object creates the first registered subclass in its place.

#include "platform/scene/Component.h"

namespace m3 {

class AudioHandler : public plat::Component {
public:
    virtual void LogOut() {}  // called by GameManager::Logout; the base has nothing to reset
};

}  // namespace m3
