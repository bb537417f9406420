/*
 * Runs scene changes step by step and checks the order of their stages, what is blocked meanwhile
 * and what a change that stops early leaves behind. The fake loading screen, the caller's steps
 * and the completion callback all write into one shared list of lines, which the tests compare
 * with the expected sequence. The fixture empties that list before and after each test. A test
 * starts a change, moves time on itself and then reads the handler's state, so each expectation
 * belongs to a known frame.
 */
#include "ui/framework/SceneHandler.h"

#include "ui/framework/tests/PageFixture.h"

#include "core/app/INetworkRequestHandler.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace m3::ui {
namespace scene_handler_test {

using ::testing::ElementsAre;

// The static local gives the loading screen, the coroutines and the completion callback one common
// list, so the order of its lines is the order in which they ran.
std::vector<std::string>& steps() {
    static std::vector<std::string> lines;
    return lines;
}

// The enum's number is the index into the table, so the names must stand in the order of the
// enumerators, 0 to 6. A new state needs its name at the same position.
std::string stateName(ESceneLoadingState s) {
    static const char* names[] = {"None",          "BeforeLoadScene", "LoadScene",
                                  "LoadResources", "LoadSceneWindow", "HideLoading",
                                  "Complete"};
    return names[static_cast<int>(s)];
}

class RecordingHandler : public INetworkRequestHandler {
public:
    bool EnableHandleMsg() const override { return enabled; }
    void SetEnableHandleMsg(bool enable) override { enabled = enable; }
    void Add2RequestList() override {}
    bool enabled = true;
};

// A loading screen that is done when the test says so.
class FakeLoading : public ISceneLoading {
public:
    void Show(float loadingTime) override {
        // std::to_string writes six decimals, so 1.5f is noted as "loading shown 1.500000".
        steps().push_back("loading shown " + std::to_string(loadingTime));
    }
    bool CheckIsLoadingComplete() override { return done; }
    void AddHandleLoadingComplete(std::function<void()> handler) override { onDone = std::move(handler); }
    void Close(std::function<void()> onComplete) override {
        steps().push_back("loading closed");
        if (onComplete) onComplete();
    }
    bool done = false;
    std::function<void()> onDone;
};

class SceneHandlerTest : public test::PageFixture {
protected:
    SceneHandlerTest() {
        steps().clear();
        // Keeps the canvas with its pages alive when a scene change replaces the active scene.
        platform().scenes().dontDestroyOnLoad(*platform().scenes().activeScene().findByName("RootCanvas"));
        for (const char* name : {"startScene", "loginScene", "cityScene", "battleScene"}) {
            // Each scene's single root carries the scene's name, so finding "battleSceneRoot"
            // proves which scene was loaded.
            platform().scenes().addScene(
                name, [name](plat::Scene& scene) { scene.createRoot(std::string(name) + "Root"); });
        }
        GameManager::instance()->AddRequestHandler(server);
    }
    ~SceneHandlerTest() override {
        // The handler is a member of this fixture, so it must be unregistered here, before members
        // are destroyed. The manager may already be gone, hence the test for null.
        if (GameManager* manager = GameManager::instance()) manager->RemoveRequestHandler(server);
        steps().clear();
    }

    // A caller's step that notes the state it runs in and takes one frame.
    SceneHandler::Step step(const char* name) {
        // The lambda calls a static coroutine instead of being one: the arguments are copied into
        // the coroutine's frame, while captures would be lost if the lambda went away during the
        // wait.
        return [this, name]() -> plat::Task { return noting(scenes, name); };
    }
    static plat::Task noting(SceneHandler* handler, const char* name) {
        steps().push_back(std::string(name) + " in " + stateName(handler->LoadingState));
        co_await plat::nextFrame();
    }
    plat::TaskHandle change(ESceneType type, ISceneLoading* loading = nullptr, float loadingTime = 0.0f,
                            bool destroyAll = true) {
        const auto done = [this] {
            // Both flags are read at the moment of the callback, which shows whether the blocks
            // were lifted before the caller hears of completion.
            steps().push_back(std::string("onComplete, loading ") + (scenes->IsLoadingScene ? "on" : "off") +
                              ", messages " + (server.enabled ? "on" : "off"));
        };
        return scenes->startTask(scenes->LoadSceneAsync(type, done, step("before"), step("resources"),
                                                        step("windows"), loading, loadingTime, destroyAll));
    }

    RecordingHandler server;
};

TEST_F(SceneHandlerTest, TheStagesRunInOrderAndCompletionComesAfterTheLoadingScreenCloses) {
    open("Page_PopupA");
    FakeLoading loading;
    change(ESceneType::BattleScene, &loading, 1.5f);
    // No frame has run since the change was started, so the flags, the new scene type and the
    // closed pages are set at once.
    EXPECT_TRUE(scenes->IsLoadingScene);
    EXPECT_FALSE(server.enabled);
    EXPECT_EQ(scenes->CurrentSceneType, ESceneType::BattleScene);
    EXPECT_TRUE(windows->Windows().empty());  // every page closed at the start
    frames(20);
    // Twenty frames are more than the stages need; the change now stands still because the loading
    // screen has not reported its end.
    EXPECT_EQ(scenes->LoadingState, ESceneLoadingState::HideLoading);
    ASSERT_TRUE(loading.onDone);
    loading.done = true;
    loading.onDone();
    // No frame follows onDone, so closing the screen, lifting the blocks and calling onComplete
    // all happen inside that call.
    EXPECT_THAT(steps(), ElementsAre("loading shown 1.500000", "before in BeforeLoadScene",
                                     "resources in LoadResources", "windows in LoadSceneWindow",
                                     "loading closed", "onComplete, loading off, messages on"));
    EXPECT_EQ(scenes->LoadingState, ESceneLoadingState::Complete);
    EXPECT_NE(platform().scenes().activeScene().findByName("battleSceneRoot"), nullptr);
    EXPECT_EQ(scenes->SceneTimes[ESceneType::BattleScene], 1);
}

TEST_F(SceneHandlerTest, WithoutALoadingScreenTheChangeWaitsItsLoadingTimeItself) {
    change(ESceneType::CityScene, nullptr, 1.5f);
    seconds(1);
    // After 1 s of the 1.5 s not even the first caller's step has run; the next second passes the
    // limit.
    EXPECT_TRUE(steps().empty());
    seconds(1);
    EXPECT_THAT(steps(), ::testing::Contains("before in BeforeLoadScene"));
    frames(10);
    EXPECT_FALSE(scenes->IsLoadingScene);
    change(ESceneType::CityScene);
    frames(10);
    // Changing to the scene that is already current counts as another visit.
    EXPECT_EQ(scenes->SceneTimes[ESceneType::CityScene], 2);
}

TEST_F(SceneHandlerTest, AChangeThatStopsEarlyLeavesNothingBlocked) {
    FakeLoading loading;
    change(ESceneType::All, &loading, 1.0f);
    EXPECT_TRUE(logged("LoadSceneAsync error,All sceneName is empty!"));
    EXPECT_FALSE(scenes->IsLoadingScene);
    EXPECT_EQ(scenes->LoadingState, ESceneLoadingState::Complete);
    EXPECT_TRUE(server.enabled);
    // There is no "loading shown" line either: the change stopped before showing the screen, yet
    // still closed it.
    EXPECT_THAT(steps(), ElementsAre("loading closed"));  // no onComplete: nothing changed
    EXPECT_EQ(scenes->CurrentSceneType, ESceneType::StartScene);
    // Pages asked for while it ran open again.
    windows->ShowWindow("Page_PopupA");
    frames(5);
    EXPECT_EQ(windows->Windows().size(), 1u);
}

TEST_F(SceneHandlerTest, PagesWaitUntilTheSceneReachesItsPageStep) {
    change(ESceneType::CityScene);
    windows->ShowWindow("Page_PopupA");
    // A page asked for during a change is put in a waiting list instead of being opened.
    EXPECT_EQ(windows->WillOpenWindows().size(), 1u);
    frames(1);
    EXPECT_TRUE(windows->Windows().empty());
    frames(20);
    EXPECT_EQ(windows->Windows().size(), 1u);
}

TEST_F(SceneHandlerTest, AChangeThatKeepsThePagesTellsTheTopOneTheSceneIsReady) {
    open("Page_PopupA");
    open("Page_PopupB");
    // Drops what opening the two pages wrote, so the exact match below covers the change alone and
    // shows that Page_PopupA was told nothing.
    test::journal().clear();
    change(ESceneType::CityScene, nullptr, 0.0f, false);
    frames(20);
    EXPECT_THAT(test::journal(), ElementsAre("Page_PopupB:OnSceneLoadComplete"));
    EXPECT_EQ(windows->Windows().size(), 2u);
}

}  // namespace scene_handler_test
}  // namespace m3::ui
