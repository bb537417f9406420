#pragma once

// MySceneHandler: the game's scene handler: the scene assets by scene type, and the bus notice
// "SCENE_LOAD_COMPLETE" (no data) once a change has finished.

#include "ui/framework/SceneHandler.h"

#include <string>

namespace m3 {

class MySceneHandler : public ui::SceneHandler {
public:
    std::string GetSceneName(ESceneType sceneType) const override;
    void OnSceneLoadComplete(ESceneType sceneType) override;
};

}  // namespace m3
