#pragma once

// SceneHandler: switches between the game's scenes.
// Thin framework base, filled in by the scene flow; until then it holds only what the application object
// relies on. The application object creates the first registered subclass in its place.

#include "core/app/ESceneType.h"

#include "platform/scene/Component.h"

namespace m3 {

class SceneHandler : public plat::Component {
public:
    virtual void LogOut() {}  // called by GameManager::Logout; the base has nothing to reset

    ESceneType CurrentSceneType = ESceneType::StartScene;  // the scene flow keeps it current
};

}  // namespace m3
