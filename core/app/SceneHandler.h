#pragma once

// SceneHandler: switches between the game's scenes.
// Thin framework base, filled in by the scene flow; until then it holds only what the application object
// relies on. The application object creates the first registered subclass in its place.

#include "platform/scene/Component.h"

#include <cstdint>

namespace m3 {

// The game's scenes, as flags.
enum class ESceneType : std::int32_t {
    StartScene = 1,
    LoginScene = 2,
    CityScene = 4,
    BattleScene = 8,
    All = 15,
};

class SceneHandler : public plat::Component {
public:
    virtual void LogOut() {}  // called by GameManager::Logout; the base has nothing to reset

    ESceneType CurrentSceneType = ESceneType::StartScene;  // the scene flow keeps it current
};

}  // namespace m3
