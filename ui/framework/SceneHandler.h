#pragma once

// SceneHandler: switches between the game's four scenes as one frame-stepped task: it closes the
// overlays that do not survive a change, shows a loading screen or waits, closes the pages when
// asked, runs the caller's steps, releases the scene it leaves, opens and loads the next one,
// waits for the loading screen and then reopens server messages, starts the scene's music and
// tells the pages. The application object makes it in place of the core's scene handler base.
//
// A change that stops early (a scene type without a name) ends as a finished change: no scene is
// loading, server messages flow again and the loading screen is closed, so queued pages open.
// Main thread only.

#include "ui/framework/ISceneLoading.h"

#include "core/app/ESceneType.h"
#include "core/app/SceneHandler.h"

#include "platform/loop/Task.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace m3::plat {
class Bundle;
}

namespace m3::ui {

enum class ESceneLoadingState : std::int32_t {
    None = 0,
    BeforeLoadScene = 1,
    LoadScene = 2,
    LoadResources = 3,
    LoadSceneWindow = 4,
    HideLoading = 5,
    Complete = 6,
};

class SceneHandler : public m3::SceneHandler {
public:
    using Step = std::function<plat::Task()>;  // a caller's frame-stepped step; may be empty
    using Callback = std::function<void()>;

    ESceneLoadingState LoadingState = ESceneLoadingState::None;
    bool IsLoadingScene = false;
    std::map<ESceneType, std::int32_t> SceneTimes;  // entries into each scene type
    // The first scene's bundle, opened by the launcher; closed after the first change.
    static std::shared_ptr<plat::Bundle>& FirstSceneBundle();

    // The caller starts the task (startTask) and may await it; the change is done when onComplete runs.
    plat::Task LoadSceneAsync(ESceneType sceneType, Callback onComplete, Step beforeLoadScene,
                              Step loadResources, Step loadSceneWindow, ISceneLoading* loading,
                              float loadingTime, bool isDestroyAllWindow);

    virtual void Init() {}
    virtual std::string GetSceneName(ESceneType sceneType) const;
    virtual void OnSceneLoadComplete(ESceneType sceneType) { (void)sceneType; }

protected:
    void awake() override { Init(); }

private:
    void Complete(ESceneType sceneType, const Callback& onComplete);
    plat::Task LoadScene(std::string sceneName);
};

}  // namespace m3::ui
