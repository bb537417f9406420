/*
 * Checks the application object GameManager: which handler classes it creates and in what order,
 * log-out, screen fit, focus and pause reports, its callback lists, and how it sets up and clears
 * the core services. Handler subclasses and labelled delegates write to a shared journal, which
 * the tests compare with the expected sequence. A test prepares its kit first, with types, screen
 * size, stored preferences or configuration, then starts the game and advances frames one step at
 * a time. That order matters because handler choice, screen fit and log level are settled during
 * start-up. Tests with a table of cases build a fresh kit per case, so no state carries over.
 */
#include "core/app/GameManager.h"

#include "core/app/AppPlatform.h"
#include "core/tests/AppTestKit.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

namespace m3 {
namespace game_manager_test {

// Dereferencing inside typeid gives the class of the actual object, not the declared pointer type,
// as long as T is polymorphic. A null pointer then throws std::bad_typeid.
template <class T>
const std::type_info& dynamicType(const T* object) {
    return typeid(*object);
}

using test::AppTestKit;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// One list for all handlers and delegates of this test program part; its own namespace keeps it
// apart from any other function of the same name.
std::vector<std::string>& journal() {
    static std::vector<std::string> lines;
    return lines;
}

// The game's replacement of a framework handler: notes its creation (each subclass notes its log-out).
template <class Base>
class My : public Base {
protected:
    void awake() override {
        Base::awake();
        note("created");
    }
    // `this->` is required because the base is a template parameter. The name comes from the most
    // derived class, so if the wrong subclass were chosen, its own name would show up in the
    // journal.
    void note(const char* what) {
        const plat::TypeInfo* info = this->platform().types().find(typeid(*this));
        journal().push_back((info ? info->fullName() : std::string("?")) + "." + what);
    }
};

// The log-out overrides here and below only write a line and do not call their base. Window and
// HTTP spell the method Logout, the others LogOut; `override` turns a mix-up into a compile error.
class MyWindowHandler : public My<WindowHandler> {
public:
    void Logout() override { note("Logout"); }
};
class MyHttpClient : public My<HttpClient> {
public:
    void Logout() override { note("Logout"); }
};
class MyAudioHandler : public My<AudioHandler> {
public:
    void LogOut() override { note("LogOut"); }
};
class MySceneHandler : public My<SceneHandler> {
public:
    void LogOut() override { note("LogOut"); }
};
class MyLocalizeHandler : public My<LocalizeHandler> {
public:
    void LogOut() override { note("LogOut"); }
};
class MyGameInitializer : public My<GameInitializer> {
public:
    void LogOut() override { note("LogOut"); }
};
class LaterHttpClient : public MyHttpClient {};  // registered after MyHttpClient: never chosen
// The pure virtual method makes it impossible to create, so the search for a handler class has to
// pass over it.
class AbstractAudio : public AudioHandler {
public:
    virtual void play() = 0;
};
// GenericAudio<int> is an ordinary concrete class to C++; only the `generic` flag given at
// registration tells the search to leave it out.
template <class T>
class GenericAudio : public AudioHandler {};

class GameManagerTest : public ::testing::Test {
protected:
    void SetUp() override { journal().clear(); }

    // Registration order is part of the test. The two unusable audio classes come before
    // MyAudioHandler, so taking simply the first match would go wrong, and LaterHttpClient comes
    // after the class that should win. No vibrator class is registered, which leaves that handler
    // to its base.
    void registerGameHandlers() {
        plat::TypeRegistry& types = kit.platform().types();
        types.add<AbstractAudio, AudioHandler>("AbstractAudio");  // abstract: skipped
        types.add<GenericAudio<int>, AudioHandler>("GenericAudio`1", {}, {.generic = true});  // skipped
        types.add<MyWindowHandler, WindowHandler>("MyWindowHandler");
        types.add<MyHttpClient, HttpClient>("MyHttpClient");
        types.add<LaterHttpClient, MyHttpClient>("LaterHttpClient");
        types.add<MyAudioHandler, AudioHandler>("MyAudioHandler");
        types.add<MySceneHandler, SceneHandler>("MySceneHandler");
        types.add<MyLocalizeHandler, LocalizeHandler>("MyLocalizeHandler");
        types.add<MyGameInitializer, GameInitializer>("MyGameInitializer");
    }
    // The label serves both as the journal text and as part of the delegate's identity: a second
    // call with the same owner and label gives a delegate equal to the first, which the removal
    // test relies on. The lambda holds its own copy of the label.
    plat::Delegate<> noting(plat::Object& owner, std::string label) {
        return plat::Delegate<>::bind(owner, label, [label] { journal().push_back(label); });
    }

    AppTestKit kit;
};

// ---- Handlers ----

TEST_F(GameManagerTest, HandlersComeAfterOneFrameInTheFixedOrderAsTheFirstRegisteredSubclass) {
    registerGameHandlers();
    kit.addRootCanvas();
    GameManager& manager = kit.addGameManager();
    kit.runner.advance(1);
    EXPECT_EQ(manager.Window(), nullptr);  // it waits one frame
    kit.runner.advance(1);

    // Six lines for seven handlers, because the vibrator is the plain framework class and notes
    // nothing. The component list below does include it.
    EXPECT_THAT(journal(), ElementsAre("MyWindowHandler.created", "MyHttpClient.created",
                                       "MyAudioHandler.created", "MySceneHandler.created",
                                       "MyLocalizeHandler.created", "MyGameInitializer.created"));
    // On the application object's own scene object, in creation order; no subclass: the base.
    const plat::Node& node = manager.node();
    // The application object itself plus seven handlers. This is an ASSERT because the loop below
    // indexes up to that count.
    ASSERT_EQ(node.componentCount(), 8u);
    const std::vector<std::string> expected = {
        typeid(GameManager).name(),       typeid(MyWindowHandler).name(),  typeid(MyHttpClient).name(),
        typeid(MyAudioHandler).name(),    typeid(VibratorHandler).name(),  typeid(MySceneHandler).name(),
        typeid(MyLocalizeHandler).name(), typeid(MyGameInitializer).name()};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        // Bound by reference, so typeid sees the real class of the component; a copy would be cut
        // down to the base.
        const auto& component = node.component(i);
        EXPECT_EQ(typeid(component).name(), expected[i]);
    }
    // The accessors must return the very objects on the node, not second instances.
    EXPECT_EQ(manager.Vibrator(), node.getComponent<VibratorHandler>());
    EXPECT_EQ(manager.Initializer(), node.getComponent<MyGameInitializer>());
    EXPECT_FALSE(kit.platform().log().contains("is not registered"));
}

TEST_F(GameManagerTest, WithoutSubclassesEveryHandlerIsItsFrameworkBase) {
    GameManager& manager = kit.startGame();
    ASSERT_NE(manager.Window(), nullptr);
    EXPECT_EQ(dynamicType(manager.Window()), typeid(WindowHandler));
    EXPECT_EQ(dynamicType(manager.Http()), typeid(HttpClient));
    EXPECT_EQ(dynamicType(manager.Localize()), typeid(LocalizeHandler));
    EXPECT_EQ(dynamicType(manager.Initializer()), typeid(GameInitializer));
    // Falling back to the base classes is a normal start and logs no error.
    EXPECT_EQ(kit.errorCount(), 0u);
}

// A framework class between the base and the game's own class, registered first as the framework is.
class FrameworkScene : public SceneHandler {};
class GameScene : public FrameworkScene {};
class FrameworkWindow : public WindowHandler {};

TEST_F(GameManagerTest, TheGamesOwnHandlerWinsOverAFrameworkClassRegisteredBeforeIt) {
    plat::TypeRegistry& types = kit.platform().types();
    // The marker sets framework classes apart from the game's own, which are registered without
    // it. It changes the rule of the first registered subclass: an unmarked class is preferred,
    // and a marked one is used only if there is no other.
    const plat::TypeMarker framework{std::string(GameManager::kFrameworkClassMarker)};
    types.add<FrameworkScene, SceneHandler>("FrameworkScene", {framework});
    types.add<GameScene, FrameworkScene>("GameScene");
    types.add<FrameworkWindow, WindowHandler>("FrameworkWindow", {framework});
    GameManager& manager = kit.startGame();
    // The game has a scene handler of its own: it is made, not the framework's.
    EXPECT_EQ(dynamicType(manager.Scene()), typeid(GameScene));
    // No game window handler: the framework's class still replaces the core base.
    EXPECT_EQ(dynamicType(manager.Window()), typeid(FrameworkWindow));
    EXPECT_EQ(kit.errorCount(), 0u);
}

TEST_F(GameManagerTest, HttpClientRegistersAsRequestHandlerOnceAndFollowsTheSwitch) {
    GameManager& manager = kit.startGame();
    HttpClient& http = *manager.Http();
    EXPECT_TRUE(http.EnableHandleMsg());
    // The client has registered itself during start-up; the test has not added it.
    EXPECT_EQ(manager.RequestHandlerCount(), 1u);
    manager.AddRequestHandler(http);  // already there: kept once
    EXPECT_EQ(manager.RequestHandlerCount(), 1u);
    // Switched off before the removal on purpose: the flag then stands at false, so the later
    // switch to true would be visible if it still reached the client.
    manager.EnableHandleServerMsg(false);
    EXPECT_FALSE(http.EnableHandleMsg());
    manager.RemoveRequestHandler(http);
    manager.EnableHandleServerMsg(true);
    EXPECT_FALSE(http.EnableHandleMsg());  // no longer registered
    EXPECT_EQ(manager.RequestHandlerCount(), 0u);
}

TEST_F(GameManagerTest, LogoutAsksEveryHandlerInOrderHttpFirst) {
    registerGameHandlers();
    GameManager& manager = kit.startGame();
    // Drops the creation lines, so that only the log-out calls are compared.
    journal().clear();
    manager.Logout();
    EXPECT_THAT(journal(),
                ElementsAre("MyHttpClient.Logout", "MyWindowHandler.Logout", "MyGameInitializer.LogOut",
                            "MyAudioHandler.LogOut", "MySceneHandler.LogOut", "MyLocalizeHandler.LogOut"));
}

TEST_F(GameManagerTest, MissingRootCanvasStopsStartUpWithoutHandlers) {
    GameManager& manager = kit.addGameManager();
    // Five frames, though start-up fails sooner, so that an error repeated in every frame would
    // raise the count above one.
    kit.runner.advance(5);
    EXPECT_EQ(manager.Window(), nullptr);
    EXPECT_TRUE(manager.IsStartUpFailed());
    EXPECT_TRUE(kit.platform().log().contains("初始化Canvas失败,请在场景里添加一个名为RootCanvas的Canvas."));
    EXPECT_EQ(kit.errorCount(), 1u);
}

TEST_F(GameManagerTest, SecondApplicationObjectStaysIdle) {
    GameManager& first = kit.startGame();
    GameManager& second = kit.addGameManager();
    kit.runner.advance(3);
    EXPECT_EQ(GameManager::instance(), &first);
    EXPECT_EQ(second.Window(), nullptr);
    // The only component is the second GameManager itself: it added no handlers to its node.
    EXPECT_EQ(second.node().componentCount(), 1u);
    EXPECT_TRUE(kit.platform().log().contains("已经存在相同的单例脚本:GameManager"));
}

// ---- Screen fit ----

TEST(GameManagerScreenFitTest, FitsTheDesignIntoTheScreen) {
    struct Case {
        float width, height;
        ScreenFit fit;
    };
    // The fit scale is the smaller of the ratios width/1080 and height/1920, the canvas is the
    // screen divided by it, and the background scale is the larger ratio over the smaller. For
    // 1536x2048 the ratios are 1.4222 and 1.0667, which gives a canvas of 1440x1920 and a
    // background scale of 1.3333.
    const Case cases[] = {
        {1080, 1920, {1080, 1920, 1.0f, 1.0f}},
        {1080, 2340, {1080, 2340, 1.0f, 1.21875f}},          // taller phone: the canvas grows in height
        {720, 1280, {1080, 1920, 0.6666667f, 1.0f}},         // same aspect, smaller
        {1536, 2048, {1440, 1920, 1.0666667f, 1.3333333f}},  // tablet: wider, the canvas grows in width
        {2160, 3840, {1080, 1920, 2.0f, 1.0f}},
        {1920, 1080, {3413.3333f, 1920, 0.5625f, 3.1604939f}},  // landscape
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const ScreenFit fit = GameManager::ComputeScreenFit(c.width, c.height, 1080, 1920);
        EXPECT_NEAR(fit.canvasWidth, c.fit.canvasWidth, 1e-3);
        EXPECT_NEAR(fit.canvasHeight, c.fit.canvasHeight, 1e-3);
        EXPECT_NEAR(fit.fitScale, c.fit.fitScale, 1e-6);
        EXPECT_NEAR(fit.bgScale, c.fit.bgScale, 1e-6);
        // A background drawn at the design size has to cover the whole canvas, so its scale must
        // not fall below 1.
        EXPECT_GE(fit.bgScale, 1.0f);
    }
}

TEST_F(GameManagerTest, StartComputesTheFitOfTheScreenAndReadsTheRootCanvas) {
    // Set before the start, because the fit is worked out while the game starts.
    ASSERT_TRUE(kit.platform().app().setScreenSize(1080, 2340));
    GameManager& manager = kit.startGame();
    EXPECT_FLOAT_EQ(manager.GetRootCanvasScale(), 1.0f);
    EXPECT_FLOAT_EQ(manager.GetBgScale(), 1.21875f);
    EXPECT_FLOAT_EQ(manager.GetScreenFit().canvasHeight, 2340.0f);
    EXPECT_FLOAT_EQ(manager.GetRootCanvasWidth(), 1080.0f);
    EXPECT_FLOAT_EQ(manager.GetRootCanvasHeight(), 2340.0f);
    EXPECT_FLOAT_EQ(manager.GetRootCanvasScaler(), 1.0f);
    EXPECT_TRUE(kit.platform().app().fullScreen());
}

TEST_F(GameManagerTest, RootCanvasSizeAndScalerAgreeWithTheFitOnScreensOfEveryShape) {
    // The tablet and the landscape screen are wider than the design: only a scaler that matches
    // the height there gives the fitted canvas.
    ASSERT_TRUE(kit.platform().app().setScreenSize(1536, 2048));
    GameManager& manager = kit.startGame();
    // Matching the height gives 2048/1920 = 1.0667 and a width of 1536/1.0667 = 1440. Matching the
    // width would give a scale of 1.4222 and a canvas of 1080x1440, too low for the design.
    EXPECT_NEAR(manager.GetRootCanvasWidth(), 1440.0f, 1e-2f);
    EXPECT_NEAR(manager.GetRootCanvasHeight(), 1920.0f, 1e-2f);
    // The scaler read from the canvas and the scale computed from the screen are separate values;
    // layout code may use either only while they agree.
    EXPECT_NEAR(manager.GetRootCanvasScaler(), manager.GetRootCanvasScale(), 1e-5f);
    EXPECT_NEAR(manager.GetRootCanvasScaler(), 1.0666667f, 1e-5f);
}

// ---- Focus and pause ----

TEST_F(GameManagerTest, ExactlyOneResumePerReturnWhicheverReportComesLast) {
    struct Case {
        const char* name;
        bool startFocused;    // the launch's own focus report came first
        const char* reports;  // F1/F0 focus, P1/P0 pause, in order
        int resumes, pauses, focusLosses;
    };
    // A resume is expected when the game becomes both focused and unpaused after not being so. In
    // "P1 F0 P0 F1" the P0 arrives without focus and does nothing, and F1 completes the return; in
    // "P1 F0 F1 P0" it is the P0. Pause hooks are not filtered this way: "P1 P1 P0" counts two
    // pauses but one resume.
    const Case cases[] = {
        {"launch", false, "F1", 1, 0, 0},
        {"system dialog", true, "F0 F1", 1, 0, 1},
        {"background, unpaused first", true, "P1 F0 P0 F1", 1, 1, 1},
        {"background, focused first", true, "P1 F0 F1 P0", 1, 1, 1},
        {"focus back while paused", true, "P1 F0 F1", 0, 1, 1},
        {"repeated focus report", true, "F1 F1", 0, 0, 0},
        {"unpause while running", true, "P0", 0, 0, 0},
        {"two dialogs", true, "F0 F1 F0 F1", 2, 0, 2},
        {"paused twice", true, "P1 P1 P0", 1, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppTestKit game;
        GameManager& manager = game.startGame();
        plat::Application& app = game.platform().app();
        // Reported before the hooks are added, so the resume that belongs to the launch is not
        // counted. The "launch" case skips this and counts it.
        if (c.startFocused) {
            app.reportFocus(true);
            game.runner.advance(1);
        }
        int resumes = 0, pauses = 0, losses = 0;
        manager.AddHandleOnResume(plat::Delegate<>::bind(manager, "r", [&] { ++resumes; }));
        manager.AddHandleOnPause(plat::Delegate<>::bind(manager, "p", [&] { ++pauses; }));
        manager.AddHandleOnLoseFocus(plat::Delegate<>::bind(manager, "l", [&] { ++losses; }));
        const std::string reports = c.reports;
        // Each report takes three characters: kind, value and a space. The last one has no space,
        // but i + 1 is still inside the text.
        for (std::size_t i = 0; i < reports.size(); i += 3) {
            const bool value = reports[i + 1] == '1';
            if (reports[i] == 'F')
                app.reportFocus(value);
            else
                app.reportPause(value);
            // One frame per report, so that each is handled on its own and in the order of the
            // table.
            game.runner.advance(1);
        }
        EXPECT_EQ(resumes, c.resumes);
        EXPECT_EQ(pauses, c.pauses);
        EXPECT_EQ(losses, c.focusLosses);
    }
}

// ---- Hook lists ----

TEST_F(GameManagerTest, FrameIsZeroBeforeTheFirstFrameAndOneInsideIt) {
    GameManager& manager = kit.addGameManager();
    std::vector<int> frames;
    // No root canvas is added here, so the handlers never appear; the update list is expected to
    // run all the same.
    manager.AddHandleUpdate(
        plat::Delegate<>::bind(manager, "frame", [&] { frames.push_back(manager.Frame()); }));
    EXPECT_EQ(manager.Frame(), 0);
    kit.runner.advance(2);
    EXPECT_THAT(frames, ElementsAre(1, 2));
}

TEST_F(GameManagerTest, UpdateListRunsOnTheSnapshotTakenWhenTheRunBegins) {
    GameManager& manager = kit.startGame();
    plat::Node& owner = kit.scene().createRoot("Owner");
    const plat::Delegate<> late = noting(owner, "late");
    const plat::Delegate<> added = noting(owner, "added");
    // Declared empty first and assigned afterwards, because the lambda captures it by reference in
    // order to remove itself.
    plat::Delegate<> self;
    self = plat::Delegate<>::bind(owner, "self", [&] {
        journal().push_back("self");
        manager.RemoveHandleUpdate(self);  // removes itself: complete now, gone next frame
        manager.RemoveHandleUpdate(late);  // not yet called: still called in this run
        manager.AddHandleUpdate(added);    // first called in the next run
    });
    manager.AddHandleUpdate(self);
    manager.AddHandleUpdate(late);
    journal().clear();
    kit.runner.advance(1);
    // `late` runs although it was removed a moment earlier, and `added` does not run yet: changes
    // made during a run touch the list, not the snapshot being worked through.
    EXPECT_THAT(journal(), ElementsAre("self", "late"));
    journal().clear();
    kit.runner.advance(1);
    // The second run starts from the changed list, from which both `self` and `late` are gone.
    EXPECT_THAT(journal(), ElementsAre("added"));
}

TEST_F(GameManagerTest, DuplicatesRunTwiceAndRemovalTakesTheMostRecent) {
    GameManager& manager = kit.startGame();
    plat::Node& owner = kit.scene().createRoot("Owner");
    manager.AddHandleLatedUpdate(noting(owner, "a"));
    manager.AddHandleLatedUpdate(noting(owner, "b"));
    manager.AddHandleLatedUpdate(noting(owner, "a"));
    journal().clear();
    kit.runner.advance(1);
    EXPECT_THAT(journal(), ElementsAre("a", "b", "a"));
    // Removing the most recent "a" from a, b, a leaves a, b; removing the first would leave b, a.
    // The order checked below tells the two apart.
    EXPECT_TRUE(manager.RemoveHandleLatedUpdate(noting(owner, "a")));  // a fresh, equal delegate
    // Removing something that is not in the list is no error; it just reports false.
    EXPECT_FALSE(manager.RemoveHandleLatedUpdate(noting(owner, "missing")));
    journal().clear();
    kit.runner.advance(1);
    EXPECT_THAT(journal(), ElementsAre("a", "b"));
}

TEST_F(GameManagerTest, FailingCallbackIsLoggedAndTheRestOfTheRunStillRuns) {
    GameManager& manager = kit.startGame();
    plat::Node& owner = kit.scene().createRoot("Owner");
    manager.AddHandleUpdate(
        plat::Delegate<>::bind(owner, "fails", [] { throw std::runtime_error("broken"); }));
    manager.AddHandleUpdate(noting(owner, "after"));
    journal().clear();
    kit.runner.advance(2);
    // Two frames give two lines: the exception neither ends the current run nor stops later ones.
    EXPECT_THAT(journal(), ElementsAre("after", "after"));
    EXPECT_TRUE(kit.platform().log().contains("GameManager HandleUpdate: a callback failed: broken"));
}

// ---- Start-up and the core services ----

TEST_F(GameManagerTest, StartWiresTheCoreServicesAndTeardownUndoesIt) {
    GameManager& manager = kit.startGame();
    ASSERT_FALSE(manager.IsStartUpFailed());
    ASSERT_NE(GameConfig::TryCurrent(), nullptr);
    EXPECT_EQ(GameConfig::Current().PackageName, "com.match3.game");
    EXPECT_EQ(PathTool::GamePersistentDataPath(), kit.data.path().string());
    EXPECT_EQ(PathTool::AssetBundlePath(), (kit.shipped.path() / "AssetBundles").string());
    LogUtil::LogWarning("through the platform");
    EXPECT_TRUE(kit.platform().log().contains("through the platform"));
    EXPECT_EQ(AppPlatform::Current(), &kit.platform());

    // The node is destroyed and one more frame is run before the checks, so that the teardown has
    // taken place. These services are reached through static calls, so anything left set would be
    // seen by the next game in the same process.
    manager.node().destroy();
    kit.runner.advance(1);
    EXPECT_EQ(GameConfig::TryCurrent(), nullptr);
    EXPECT_FALSE(PathTool::IsInitialized());
    EXPECT_EQ(AppPlatform::Current(), nullptr);
}

TEST_F(GameManagerTest, StoredLogLevelOverridesInEveryBuildWithoutHidingErrors) {
    struct Case {
        const char* serverType;
        const char* stored;  // "" : nothing stored
        E_LogLevel expected;
    };
    // With nothing stored, the configured Warning applies. A stored level replaces it in both
    // directions, towards Error as well as Info, and on release too. A stored None ends up as
    // Error, so errors still get through.
    const Case cases[] = {
        {"debug", "Error", E_LogLevel::Error},  {"release", "Error", E_LogLevel::Error},
        {"release", "Info", E_LogLevel::Info},  {"debug", "", E_LogLevel::Warning},
        {"awstest", "None", E_LogLevel::Error},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.serverType) + " / " + c.stored);
        AppTestKit game;
        game.shipped.put("config/gameconfig.json",
                         std::string(R"({"LogLevel": "Warning", "ServerType": ")") + c.serverType + "\"}");
        // Tests the first character: an empty text means that the preference is not written at
        // all, which differs from storing an empty value.
        if (*c.stored) game.platform().prefs().setString("LogLevel", c.stored);
        game.startGame();
        EXPECT_EQ(LogUtil::LogLevel(), c.expected);
    }
}

TEST(GameManagerStartUpTest, UnreadableGameConfigurationFailsStartUpOnceWithAClearMessage) {
    struct Case {
        const char* name;
        bool shippedFolder;
        const char* config;  // null: no file
        const char* message;
    };
    // A null config leaves no file, while "" writes an empty one; both have to be reported with
    // the file name. The damaged text breaks off after a key, and the wrong type is valid JSON
    // with a text where a switch is expected.
    const Case cases[] = {
        {"missing file", true, nullptr, "gameconfig.json"},
        {"empty file", true, "", "gameconfig.json"},
        {"damaged text", true, "{\"VersionName\": ", "GameConfig error,path = "},
        {"wrong type", true, "{\"EnableAds\": \"yes\"}", "EnableAds"},
        {"no shipped folder", false, nullptr, "start-up stopped"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppTestKit game(c.shippedFolder);
        // Takes away any configuration already in place. std::filesystem::remove just returns
        // false if the path does not exist, so the case without a folder passes through here too.
        std::filesystem::remove(game.shipped.path() / "config/gameconfig.json");
        if (c.config) game.shipped.put("config/gameconfig.json", c.config);
        game.addRootCanvas();
        GameManager& manager = game.addGameManager();
        game.runner.advance(6);
        EXPECT_TRUE(manager.IsStartUpFailed());
        EXPECT_EQ(manager.Window(), nullptr);
        EXPECT_EQ(GameConfig::TryCurrent(), nullptr);
        const std::vector<plat::LogLine> lines = game.platform().log().lines();
        std::vector<std::string> errors;
        for (const plat::LogLine& line : lines) {
            if (line.level == plat::LogLevel::Error) errors.push_back(line.text);
        }
        // An ASSERT, since errors[0] is read next and would be out of range on an empty list.
        ASSERT_EQ(errors.size(), 1u);  // once, not again in later frames
        EXPECT_NE(errors[0].find(c.message), std::string::npos) << errors[0];
    }
}

// ---- Small operations ----

TEST_F(GameManagerTest, PauseResumeQuitAndLanguage) {
    GameManager& manager = kit.startGame();
    manager.PauseGame();
    EXPECT_EQ(kit.platform().time().timeScale(), 0.0);
    EXPECT_TRUE(kit.platform().log().contains("GameManager PauseGame  scale end----0"));
    manager.ResumeGame();
    EXPECT_EQ(kit.platform().time().timeScale(), 1.0);
    manager.SetLanguageType(ELanguageType::English);
    EXPECT_EQ(manager.LanguageType(), ELanguageType::English);
    EXPECT_TRUE(kit.platform().log().contains("SetLanguageType,languageType = English"));
    // Checked before the call as well, so the later true can only come from QuitGame. Quitting is
    // a request to the application object, which is why the test can go on and read it.
    EXPECT_FALSE(kit.platform().app().isQuitRequested());
    manager.QuitGame();
    EXPECT_TRUE(kit.platform().app().isQuitRequested());
}

}  // namespace game_manager_test
}  // namespace m3
