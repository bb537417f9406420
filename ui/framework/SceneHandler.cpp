/*
 * Carries out a scene change as one coroutine: it silences audio and server messages, runs the
 * caller's optional steps around the actual load, and ends in Complete, which turns things back on
 * and notifies the listeners. LoadingState follows the step in progress, and IsLoadingScene stays
 * true until Complete. With a loading screen, Complete waits until that screen has closed, which
 * can be after the coroutine itself has ended; so onComplete, not the end of the task, marks a
 * finished change.
 */
#include "ui/framework/SceneHandler.h"

#include "resources/ResourceManager.h"
#include "ui/framework/WindowHandler.h"

#include "core/app/AudioHandler.h"
#include "core/app/GameManager.h"
#include "core/log/GString.h"
#include "core/log/LogUtil.h"
#include "core/log/StopwatchHelper.h"
#include "core/util/EnumName.h"

#include "platform/base/Services.h"
#include "platform/res/Bundle.h"
#include "platform/res/SceneLoader.h"
#include "platform/scene/SceneManager.h"

#include <limits>
#include <string_view>

namespace m3::ui {
namespace {

// Used for logs, stopwatch keys and the resource group, and spelled differently from the loadable
// names of GetSceneName ("CityScene" against "cityScene"). A value outside the enum gives its
// number.
std::string sceneTypeName(ESceneType type) {
    switch (type) {
        case ESceneType::StartScene: return "StartScene";
        case ESceneType::LoginScene: return "LoginScene";
        case ESceneType::CityScene: return "CityScene";
        case ESceneType::BattleScene: return "BattleScene";
        case ESceneType::All: return "All";
    }
    return std::to_string(static_cast<std::int32_t>(type));
}

// LoadSceneAsync switches handling off at its start; each way out has to switch it on again, as
// Complete and the empty-name exit do.
void serverMessages(bool on) {
    if (GameManager* manager = GameManager::instance()) manager->EnableHandleServerMsg(on);
}

}  // namespace

std::shared_ptr<plat::Bundle>& SceneHandler::FirstSceneBundle() {
    static std::shared_ptr<plat::Bundle> bundle;
    return bundle;
}

// All, like any unlisted value, gives an empty name, which LoadSceneAsync takes as an error.
std::string SceneHandler::GetSceneName(ESceneType sceneType) const {
    switch (sceneType) {
        case ESceneType::StartScene: return "startScene";
        case ESceneType::LoginScene: return "loginScene";
        case ESceneType::CityScene: return "cityScene";
        case ESceneType::BattleScene: return "battleScene";
        default: return {};
    }
}

// loading is a plain pointer used after several suspensions and again in the closing callbacks, so
// the caller has to keep it alive until the change has completed.
plat::Task SceneHandler::LoadSceneAsync(ESceneType sceneType, Callback onComplete, Step beforeLoadScene,
                                        Step loadResources, Step loadSceneWindow, ISceneLoading* loading,
                                        float loadingTime, bool isDestroyAllWindow) {
    const std::string type = sceneTypeName(sceneType);
    LogUtil::LogFormat("LoadSceneAsync,sceneType = {0},loadingTime = {1},isDestroyAllWindow = {2}", type,
                       loadingTime, isDestroyAllWindow);
    StopwatchHelper::StartStopwatch("ChangeScene2" + type + "Total");
    LoadingState = ESceneLoadingState::None;
    IsLoadingScene = true;
    GameManager* manager = GameManager::instance();
    if (AudioHandler* audio = manager ? manager->Audio() : nullptr) audio->StopAllAudio();
    WindowHandler* windows = WindowHandler::Current();
    if (windows) windows->Permanents().CloseOnSceneChange();
    serverMessages(false);

    const std::string sceneName = GetSceneName(sceneType);
    if (sceneName.empty()) {
        LogUtil::LogError("LoadSceneAsync error," + type + " sceneName is empty!");
        // Nothing changed scenes: leave no page waiting and no server answer held back.
        IsLoadingScene = false;
        LoadingState = ESceneLoadingState::Complete;
        serverMessages(true);
        if (loading) loading->Close({});
        StopwatchHelper::StopStopwatch("ChangeScene2" + type + "Total");
        co_return;
    }

    // Kept before the overwrite, because the release of the old scene's assets further down needs
    // the type being left.
    const ESceneType left = CurrentSceneType;
    CurrentSceneType = sceneType;
    ++SceneTimes[sceneType];

    // Show is not awaited: the loading screen runs its time while the load goes on beneath it.
    // Without a screen the coroutine itself waits out loadingTime.
    if (loadingTime > 0.0f) {
        if (loading) {
            loading->Show(loadingTime);
        } else {
            LogUtil::LogFormat("LoadSceneAsync error,sceneType = {0},等待{1}秒", type, loadingTime);
            co_await plat::seconds(loadingTime);
        }
    } else {
        LogUtil::LogFormat("LoadSceneAsync,sceneType = {0},loadingTime为0", type);
    }

    // The handler is fetched again because the wait above may have suspended for seconds. The
    // largest depth takes in every open page, and the last argument allows ending with none.
    if (isDestroyAllWindow && (windows = WindowHandler::Current()))
        windows->ReturnBack(std::numeric_limits<std::int32_t>::max(), {}, true, true);

    if (beforeLoadScene) {
        LoadingState = ESceneLoadingState::BeforeLoadScene;
        StopwatchHelper::StartStopwatch("ChangeScene2" + type + " BeforeLoadScene");
        co_await beforeLoadScene();
        StopwatchHelper::StopStopwatch("ChangeScene2" + type + " BeforeLoadScene");
    }

    LogUtil::Log("场景加载....");
    StopwatchHelper::StartStopwatch("ChangeScene2" + type + " 场景");
    ResourceManager* resources = ResourceManager::instance();
    // Going from CityScene to BattleScene releases the group "CityScene"; reloading the same scene
    // releases nothing. The type string passed to the load below is the name this scene's group is
    // released under later.
    if (left != sceneType && resources) resources->ReleaseAssetWithGroupName(sceneTypeName(left));
    LoadingState = ESceneLoadingState::LoadScene;
    if (resources) co_await resources->ILoadAssetAsync(sceneName, {}, type, {}, false);
    co_await LoadScene(sceneName);
    LogUtil::Log("场景加载完成 " + sceneName);
    // Done after LoadScene, so the first scene is no longer the one on screen when its bundle
    // goes. The exchange empties the shared slot, so later changes find nothing to unload.
    if (std::shared_ptr<plat::Bundle> first = std::exchange(FirstSceneBundle(), nullptr)) first->unload(true);
    StopwatchHelper::StopStopwatch("ChangeScene2" + type + " 场景");

    if (loadResources) {
        LoadingState = ESceneLoadingState::LoadResources;
        StopwatchHelper::StartStopwatch("ChangeScene2" + type + " LoadResources");
        co_await loadResources();
        StopwatchHelper::StopStopwatch("ChangeScene2" + type + " LoadResources");
    }
    if (loadSceneWindow) {
        LogUtil::Log("场景加载完成后，后续加载 loadSceneWindow");
        LoadingState = ESceneLoadingState::LoadSceneWindow;
        StopwatchHelper::StartStopwatch("ChangeScene2" + type + " LoadSceneWindow");
        co_await loadSceneWindow();
        StopwatchHelper::StopStopwatch("ChangeScene2" + type + " LoadSceneWindow");
        LogUtil::Log("场景加载完成后，后续加载 loadSceneWindow 完成");
    } else {
        LogUtil::Log("场景加载 loadSceneWindow == null");
    }

    // Nothing to close, so the change completes inside the coroutine.
    if (!loading) {
        Complete(sceneType, onComplete);
        co_return;
    }
    LogUtil::Log("场景加载 loading != null");
    LoadingState = ESceneLoadingState::HideLoading;
    StopwatchHelper::StartStopwatch("ChangeScene2" + type + " loading");
    const bool done = loading->CheckIsLoadingComplete();
    LogUtil::LogFormat("场景加载完成后，检测loading加载 {0} ", done);
    const plat::Ref<plat::Object> self(*this);
    // May run after the coroutine has ended, so it copies what it needs and holds the handler
    // weakly. If the handler is gone, nothing is closed or completed.
    auto close = [self, loading, sceneType, onComplete, type] {
        auto* handler = dynamic_cast<SceneHandler*>(self.get());
        if (!handler) return;
        loading->Close([self, sceneType, onComplete, type] {
            StopwatchHelper::StopStopwatch("ChangeScene2" + type + " loading");
            if (auto* h = dynamic_cast<SceneHandler*>(self.get())) h->Complete(sceneType, onComplete);
        });
    };
    if (done) {
        close();
    } else {
        // The screen is still running its time; closing waits for its own signal.
        loading->AddHandleLoadingComplete(close);
    }
}

// A failed load is only logged: LoadSceneAsync gets no result and goes on with its later steps.
plat::Task SceneHandler::LoadScene(std::string sceneName) {
    ResourceManager* resources = ResourceManager::instance();
    if (resources && resources->Assets().scenes().canLoad(sceneName)) {
        std::shared_ptr<plat::SceneLoadRequest> request = resources->Assets().scenes().loadAsync(sceneName);
        const auto isDone = [request] { return request->isDone(); };
        co_await plat::until(isDone);
        if (!request->error().empty()) LogUtil::LogError("LoadSceneAsync error," + request->error());
        co_return;
    }
    // A scene built by code (no bundle holds it): it switches at the end of this frame.
    if (plat::Result<> loaded = platform().scenes().load(sceneName); !loaded.ok()) {
        LogUtil::LogError("LoadSceneAsync error," + loaded.error());
        co_return;
    }
    // Waiting out the frame lets the switch happen before LoadSceneAsync continues with steps that
    // expect the new scene.
    co_await plat::nextFrame();
}

void SceneHandler::Complete(ESceneType sceneType, const Callback& onComplete) {
    const std::string type = sceneTypeName(sceneType);
    LogUtil::LogFormat("切换场景完成!CurrentSceneType = {0}", sceneTypeName(CurrentSceneType));
    // The state is reset before any listener is called, so onComplete and OnSceneLoadComplete
    // already see the change as finished and server messages as handled again.
    IsLoadingScene = false;
    LoadingState = ESceneLoadingState::Complete;
    serverMessages(true);
    GameManager* manager = GameManager::instance();
    if (AudioHandler* audio = manager ? manager->Audio() : nullptr) audio->PlayCurrentSceneBgMusic();
    if (WindowHandler* windows = WindowHandler::Current()) windows->OnSceneLoadComplete();
    StopwatchHelper::StopStopwatch("ChangeScene2" + type + "Total");
    if (onComplete) onComplete();
    OnSceneLoadComplete(sceneType);
}

}  // namespace m3::ui
