#include "core/app/GameInitializer.h"

#include "core/app/AutoCreateAttributes.h"
#include "core/app/GameManager.h"
#include "core/app/IAsyncInitHandler.h"
#include "core/app/ISyncInitHandler.h"
#include "core/app/KeyEventManager.h"
#include "core/config/GameConfig.h"
#include "core/tests/AppTestKit.h"

#include "platform/scene/Node.h"
#include "platform/scene/SceneManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace m3 {
namespace game_initializer_test {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// A function-local static, so the managers, the fake loader and the initializer share one list
// without being handed a reference. It outlives a single game, which is why SetUp and the tests
// that loop over several games clear it.
std::vector<std::string>& journal() {
    static std::vector<std::string> lines;
    return lines;
}
// Gives -1 while no GameManager exists, so a creation outside a running game still yields a
// readable journal line.
int frameNow() {
    GameManager* manager = GameManager::instance();
    return manager ? manager->Frame() : -1;
}
// typeid on a reference to a polymorphic object gives the dynamic type, so awake in the shared
// base still finds the name under which the concrete class was registered. An unregistered class
// becomes "?".
std::string nameOf(const plat::Component& c) {
    const plat::TypeInfo* info = c.platform().types().find(typeid(c));
    return info ? info->fullName() : "?";
}

// A marked manager: notes its creation with the frame it was made in.
class Noted : public plat::Component {
protected:
    // Writes name and frame as one line, such as "M49@12". The tests cut at the '@' to get either
    // half, so registered names must not contain that character.
    void awake() override { journal().push_back(nameOf(*this) + "@" + std::to_string(frameNow())); }
};
// The number only makes distinct C++ types: the registry is searched by type, so each registered
// name needs a class of its own.
template <int N>
class Manager : public Noted {};

// Waits `Frames` frames in its asynchronous initialisation.
int asyncFrames = 3;
// Leaves two lines, one at creation and one when its initialisation ends, so a test can measure
// the wait between them. asyncFrames is read while the loop runs, not when the class is
// registered.
template <int N>
class AsyncManager : public Noted, public IAsyncInitHandler {
public:
    plat::Task AsyncInit() override {
        for (int i = 0; i < asyncFrames; ++i) co_await plat::nextFrame();
        journal().push_back(nameOf(*this) + ".AsyncInit done@" + std::to_string(frameNow()));
    }
};
// Its initialisation line carries no frame number, as it is checked for its place in the order
// only.
class SyncManager : public Noted, public ISyncInitHandler {
public:
    void SyncInit() override { journal().push_back("SyncManager.SyncInit"); }
};
// Throws after its first wait, so the error arises in a resumed coroutine and not in the call that
// started it. The pipeline has to pick it up from the awaited task.
class ThrowingAsync : public Noted, public IAsyncInitHandler {
public:
    plat::Task AsyncInit() override {
        co_await plat::nextFrame();
        throw std::runtime_error("the word list did not decode");
    }
};
// Deliberately not derived from plat::Component: it can be registered and marked, but cannot be
// put on a node.
class NotAComponent {};

template <int N>
class Overlay : public Noted {};
// Shows that the pipeline awaits an overlay's asynchronous initialisation too: its "done" line
// must come before OnStartGame.
class AsyncOverlay : public Noted, public IAsyncInitHandler {
public:
    plat::Task AsyncInit() override {
        co_await plat::nextFrame();
        journal().push_back("AsyncOverlay.AsyncInit done");
    }
};

// The resource manager as the pipeline sees it: templates made on the spot, loads in a frame.
class FakeResources final : public IStartUpResources {
public:
    // Keeps a reference, so the platform must outlive every later call that builds templates.
    explicit FakeResources(plat::Platform& platform) : platform_(platform) {}

    plat::Task Init() override {
        journal().push_back("Resources.Init");
        co_await plat::nextFrame();
    }
    // Empty means that Init succeeded; a text makes the pipeline stop at its InitResource step
    // with that text as the reason.
    std::optional<std::string> InitFailure() const override { return initFailure; }
    // The names are taken by value because the coroutine still reads them after its first wait,
    // when a caller's temporary could be gone. `loaded` is called once for each name, which is
    // what lets the pipeline advance its count one by one.
    plat::Task LoadPermanentBundles(std::vector<std::string> names, Loaded loaded) override {
        co_await plat::nextFrame();
        for (const std::string& n : names) {
            journal().push_back("bundle " + n);
            loaded(n);
        }
    }
    plat::Task LoadPermanentAssets(std::vector<std::string> names, Loaded loaded) override {
        co_await plat::nextFrame();
        for (const std::string& n : names) {
            journal().push_back("asset " + n);
            loaded(n);
        }
    }
    // The shared pointer keeps the result map alive across the wait. Each requested name gets an
    // entry: a template, or null for a name in `missing`.
    plat::Task LoadWindowTemplates(std::vector<std::string> names, std::shared_ptr<Templates> into) override {
        co_await plat::nextFrame();
        for (const std::string& n : names) {
            // A null entry, as opposed to an absent one, tells the pipeline that the load ended
            // without a result, so it can take that overlay out of the total.
            if (missing.count(n)) {
                (*into)[n] = nullptr;
                continue;
            }
            plat::Node& holder = platform_.scenes().createTemplate("asset:" + n);
            // The root is named differently from the overlay on purpose. A built window called
            // "Permanent_Tips" therefore shows that the pipeline renamed it, and the Panel child
            // shows that the template's content came along.
            plat::Node& root = holder.createChild(n + "_template");
            root.createChild("Panel");
            if (inactive.count(n)) root.setActive(false);
            (*into)[n] = std::make_shared<plat::TemplateAsset>(n, holder, root);
        }
    }

    // These three are settings for a test to change before the game starts; left empty, every load
    // succeeds with an active template.
    std::optional<std::string> initFailure;
    std::set<std::string> missing;
    std::set<std::string> inactive;

private:
    plat::Platform& platform_;
};

// The game's initializer: notes its steps, preloads three names and can fail its table step.
class TestInitializer : public GameInitializer {
public:
    // Static because the game creates the initializer itself from the registered type: the test
    // has no object to configure beforehand. They keep their values between games and have to be
    // set again for each.
    static inline std::shared_ptr<IStartUpResources> resources;
    static inline bool failTable = false;
    static inline std::vector<std::pair<int, int>> progress;

    void HandleSystemBack() override { journal().push_back("HandleSystemBack"); }

protected:
    // The base awake runs first, then the fake loader and the progress sink are installed. Both
    // must be in place before the pipeline's first step, which already calls Init on the loader.
    void awake() override {
        GameInitializer::awake();
        SetStartUpResources(resources);
        SetProgressSink([](int loaded, int total) { progress.emplace_back(loaded, total); });
    }
    // The lists are filled before the base method runs, so that the total it works out takes in
    // these three names. Filled afterwards, they would be loaded without having been counted.
    void CalculateTotalLoadResCount() override {
        _preloadAssetbundleList = {"b1"};
        _preloadAssetList = {"a1", "a2"};
        GameInitializer::CalculateTotalLoadResCount();
    }
    // Notes the step before it can throw, so the journal shows that the step was reached even when
    // it fails. Otherwise the base table loading still runs.
    plat::Task InitTable() override {
        journal().push_back("InitTable");
        if (failTable) throw std::runtime_error("ConfigLevel_TableData did not decode");
        co_await GameInitializer::InitTable();
    }
    // The co_return makes this a coroutine that ends without waiting a frame.
    plat::Task AfterInitResource() override {
        journal().push_back("AfterInitResource");
        co_return;
    }
    void OnStartGame() override { journal().push_back("OnStartGame"); }
};

// Holds one kit and one fake loader per test. Tests that need several games build local kits
// instead and leave this one unstarted.
class GameInitializerTest : public ::testing::Test {
protected:
    // Undoes what an earlier test left in the statics, then registers TestInitializer as a
    // subclass of GameInitializer so that the game picks it in place of the base. The fake is
    // shared with the test, which can still change its settings until the game starts.
    void SetUp() override {
        journal().clear();
        asyncFrames = 3;
        TestInitializer::failTable = false;
        TestInitializer::progress.clear();
        fake = std::make_shared<FakeResources>(kit.platform());
        TestInitializer::resources = fake;
        types().add<TestInitializer, GameInitializer>("TestInitializer");
    }
    // Without this the static pointer would keep the fake, and its reference to the platform,
    // beyond the life of the kit.
    void TearDown() override { TestInitializer::resources.reset(); }

    plat::TypeRegistry& types() { return kit.platform().types(); }
    void useServer(const char* name) {
        // The application object reads the shipped configuration; this one replaces it.
        kit.shipped.put("config/gameconfig.json", R"({"ServerType": ")" + std::string(name) + R"("})");
    }
    // Starts the game and advances far enough for the pipelines used here to finish. All types
    // must be registered by then, and the start must get as far as creating an initializer, since
    // the pointer is dereferenced unchecked.
    GameInitializer& run(int frames = 40) {
        kit.startGame();
        kit.runner.advance(frames);
        return *GameManager::instance()->Initializer();
    }
    // The lines of the journal that start with one of the prefixes, in order.
    std::vector<std::string> only(std::initializer_list<std::string> prefixes) const {
        std::vector<std::string> kept;
        for (const std::string& line : journal()) {
            for (const std::string& p : prefixes) {
                // Searching backwards from position 0 can match only at the very start, so this is
                // a prefix test. The break keeps a line once even if several prefixes fit it.
                if (line.rfind(p, 0) == 0) {
                    kept.push_back(line);
                    break;
                }
            }
        }
        return kept;
    }
    // "UserDataManager.AsyncInit done@9" becomes "UserDataManager.AsyncInit done". A line without
    // '@' stays whole, because find then returns npos and substr takes everything.
    static std::string stripFrame(const std::string& line) { return line.substr(0, line.find('@')); }

    // Declared before `fake`, so it is destroyed after it and the platform is still there when the
    // fixture lets go of the loader.
    test::AppTestKit kit;
    std::shared_ptr<FakeResources> fake;
};

// ---- Order and progress ----

TEST_F(GameInitializerTest, StepsRunInOrderManagersByPriorityAndProgressReachesItsTotal) {
    // Registered out of priority order; equal priorities keep registration order.
    types().add<Manager<1>>("PaySDKManager", {AutoCreateOnGameStartAttribute(2)});
    types().add<Manager<2>>("PermissionManager", {AutoCreateOnGameStartAttribute()});
    types().add<Manager<3>>("HttpWrapper", {AutoCreateOnGameStartAttribute(1)});
    types().add<Manager<4>>("SceneLoader", {AutoCreateOnGameStartAttribute()});
    // These two come in registration order, and each is fully initialised before the next is
    // created: the "done" line of UserDataManager stands before the creation of SyncManager.
    types().add<AsyncManager<1>>("UserDataManager", {AutoCreateAfterResourcesInitAttribute()});
    types().add<SyncManager>("SyncManager", {AutoCreateAfterResourcesInitAttribute()});
    types().add<Overlay<1>>("Permanent_AwardPreview", {AutoCreateSingletonWindowAttribute()});
    types().add<AsyncOverlay>("Permanent_FloatAwards", {AutoCreateSingletonWindowAttribute()});

    GameInitializer& initializer = run();

    // The frame numbers are dropped here, since this test is about order; the two tests after it
    // check the frames.
    std::vector<std::string> steps;
    for (const std::string& line : journal()) steps.push_back(stripFrame(line));
    EXPECT_THAT(steps, ElementsAre("Resources.Init", "InitTable", "AfterInitResource", "PermissionManager",
                                   "SceneLoader", "HttpWrapper", "PaySDKManager", "UserDataManager",
                                   "UserDataManager.AsyncInit done", "SyncManager", "SyncManager.SyncInit",
                                   "bundle b1", "asset a1", "asset a2", "Permanent_AwardPreview",
                                   "Permanent_FloatAwards", "AsyncOverlay.AsyncInit done", "OnStartGame"));
    // 2 managers + 2 overlays + the table + 3 preloads.
    EXPECT_EQ(initializer.TotalLoadResCount(), 8);
    // The four game-start managers are not part of the total; counting them would give 12.
    EXPECT_EQ(initializer.LoadedResCount(), 8);
    ASSERT_FALSE(TestInitializer::progress.empty());
    // The first report already carries the final total with nothing loaded, so a progress bar
    // never has to change its scale in this run.
    EXPECT_EQ(TestInitializer::progress.front(), std::make_pair(0, 8));
    EXPECT_EQ(TestInitializer::progress.back(), std::make_pair(8, 8));
    // Equal neighbours are allowed: a report may repeat a count but must not go back.
    for (std::size_t i = 1; i < TestInitializer::progress.size(); ++i)
        EXPECT_LE(TestInitializer::progress[i - 1].first, TestInitializer::progress[i].first);
    EXPECT_TRUE(initializer.IsGameStarted());
    EXPECT_FALSE(GameManager::instance()->IsStartUpFailed());
    EXPECT_EQ(kit.errorCount(), 0u);
}

TEST_F(GameInitializerTest, TheFiftyFirstGameStartManagerComesOneFrameLater) {
    // Expands to 51 registrations, M0 to M50, each with its own type. A fold over the comma
    // operator runs from left to right, so registration order equals numeric order, which the
    // frame checks below depend on.
    [this]<int... N>(std::integer_sequence<int, N...>) {
        (types().add<Manager<N>>("M" + std::to_string(N), {AutoCreateOnGameStartAttribute()}), ...);
    }
    (std::make_integer_sequence<int, 51>{});

    run();

    std::map<std::string, std::string> frameOf;
    for (const std::string& line : journal()) {
        // Only creation lines carry an '@' here; step lines such as "InitTable" are passed over.
        if (const auto at = line.find('@'); at != std::string::npos)
            frameOf[line.substr(0, at)] = line.substr(at + 1);
    }
    // Core's own KeyEventManager comes first: with M0..M48 that is 50 in one frame.
    ASSERT_NE(KeyEventManager::instance(), nullptr);
    for (int i = 0; i < 49; ++i) EXPECT_EQ(frameOf["M" + std::to_string(i)], frameOf["M0"]) << i;
    // KeyEventManager and the 51 managers make 52 creations: 50 fill the first frame and M49 and
    // M50 are left for the next.
    EXPECT_EQ(std::stoi(frameOf["M49"]), std::stoi(frameOf["M0"]) + 1);
    EXPECT_EQ(frameOf["M50"], frameOf["M49"]);
}

TEST_F(GameInitializerTest, AnAwaitedInitialisationGivesAFreshAllowanceOfFive) {
    types().add<Manager<1>>("A1", {AutoCreateAfterResourcesInitAttribute()});
    types().add<AsyncManager<2>>("A2", {AutoCreateAfterResourcesInitAttribute()});
    types().add<Manager<3>>("A3", {AutoCreateAfterResourcesInitAttribute()});
    types().add<Manager<4>>("A4", {AutoCreateAfterResourcesInitAttribute()});
    types().add<Manager<5>>("A5", {AutoCreateAfterResourcesInitAttribute()});
    types().add<Manager<6>>("A6", {AutoCreateAfterResourcesInitAttribute()});
    types().add<Manager<7>>("A7", {AutoCreateAfterResourcesInitAttribute()});
    run();

    // "A2" matches both the creation line and the "A2.AsyncInit done" line, so seven classes give
    // eight lines, with the end of A2's wait at index 2.
    const std::vector<std::string> lines = only({"A1", "A2", "A3", "A4", "A5", "A6", "A7"});
    ASSERT_EQ(lines.size(), 8u);
    auto frame = [](const std::string& line) { return std::stoi(line.substr(line.find('@') + 1)); };
    const int created1 = frame(lines[0]);
    EXPECT_EQ(frame(lines[1]), created1);  // A2 in the same frame
    const int done = frame(lines[2]);      // A2's initialisation ends
    EXPECT_EQ(done, created1 + asyncFrames);
    // After the wait A2 counts as the first of five: A3..A6 in that frame, A7 in the next.
    for (std::size_t i = 3; i <= 6; ++i) EXPECT_EQ(frame(lines[i]), done) << lines[i];
    // Counting A2, A3, A4, A5 and A6 uses up the five, so A7 is the sixth and waits. With created1
    // = 10 and a wait of 3 frames, A3 to A6 come in frame 13 and A7 in frame 14.
    EXPECT_EQ(frame(lines[7]), done + 1);
}

// ---- Overlays ----

TEST_F(GameInitializerTest, TheGoldenFingerOverlayIsNeitherBuiltNorCountedOnRelease) {
    struct Case {
        const char* server;
        bool built;
    };
    for (const Case& c : {Case{"release", false}, Case{"debug", true}}) {
        SCOPED_TRACE(c.server);
        // Each case a fresh game.
        test::AppTestKit game;
        game.shipped.put("config/gameconfig.json", R"({"ServerType": ")" + std::string(c.server) + R"("})");
        journal().clear();
        TestInitializer::progress.clear();
        TestInitializer::resources = std::make_shared<FakeResources>(game.platform());
        plat::TypeRegistry& t = game.platform().types();
        t.add<TestInitializer, GameInitializer>("TestInitializer");
        t.add<Overlay<1>>("Permanent_FloatTips", {AutoCreateSingletonWindowAttribute()});
        // The only overlay registered with `true`, and the only one whose presence is expected to
        // depend on the server type.
        t.add<Overlay<2>>("Permanent_GoldenFinger", {AutoCreateSingletonWindowAttribute(true)});
        t.add<Overlay<3>>("Permanent_Shade", {AutoCreateSingletonWindowAttribute()});
        game.startGame();
        game.runner.advance(30);
        const GameInitializer& initializer = *GameManager::instance()->Initializer();

        std::vector<std::string> names;
        // Reads node names, so this checks the registration order as well as which overlays were
        // built.
        for (const auto& w : initializer.PermanentWindows()) names.push_back(w->node().name());
        if (c.built) {
            EXPECT_THAT(names,
                        ElementsAre("Permanent_FloatTips", "Permanent_GoldenFinger", "Permanent_Shade"));
        } else {
            EXPECT_THAT(names, ElementsAre("Permanent_FloatTips", "Permanent_Shade"));
        }
        // Overlays, plus one for the table, plus three preloads: 7 on debug and 6 on release. An
        // overlay that was skipped but still counted would leave the loaded number one short.
        const int expectedTotal = (c.built ? 3 : 2) + 1 + 3;
        EXPECT_EQ(initializer.TotalLoadResCount(), expectedTotal);
        EXPECT_EQ(initializer.LoadedResCount(), expectedTotal);
        EXPECT_TRUE(initializer.IsGameStarted());
    }
}

TEST_F(GameInitializerTest, OverlaysAreSetUpInactiveUnderTheRootCanvasAndMissingTemplatesLeaveTheTotal) {
    types().add<Overlay<1>>("Permanent_Tips", {AutoCreateSingletonWindowAttribute()});
    types().add<Overlay<2>>("Permanent_CircleLoading", {AutoCreateSingletonWindowAttribute()});
    types().add<Overlay<3>>("Permanent_SliderLoading", {AutoCreateSingletonWindowAttribute()});
    types().add<NotAComponent>("NotAComponent", {AutoCreateSingletonWindowAttribute()});
    fake->inactive = {"Permanent_Tips"};
    fake->missing = {"Permanent_CircleLoading"};

    GameInitializer& initializer = run();

    // Four classes are marked, but only two windows result: one has no template and one is no
    // component.
    ASSERT_EQ(initializer.PermanentWindows().size(), 2u);
    const plat::Component& tips = *initializer.PermanentWindows()[0];
    EXPECT_EQ(tips.node().name(), "Permanent_Tips");
    // An inactive template is reported as an error, yet the overlay is still built from it.
    EXPECT_FALSE(tips.node().activeSelf());
    EXPECT_EQ(tips.node().parent(), &GameManager::instance()->RootCanvas()->node());
    EXPECT_NE(tips.node().find("Panel"), nullptr);
    EXPECT_EQ(initializer.PermanentWindows()[1]->node().name(), "Permanent_SliderLoading");
    // The inactive template: one error naming it; the class that is no component: one more.
    EXPECT_EQ(kit.platform().log().count(plat::LogLevel::Error), 2u);
    // Together with the count of two above, these messages account for every error, so a template
    // that could not be loaded adds none at error level.
    EXPECT_TRUE(kit.platform().log().contains("the template of Permanent_Tips is inactive"));
    EXPECT_TRUE(kit.platform().log().contains("NotAComponent must be a concrete component class"));
    // Neither the missing template nor the non-component is left in the total.
    EXPECT_EQ(initializer.TotalLoadResCount(), 2 + 1 + 3);
    // Both numbers must agree at 6: entries that can never finish are taken out of the total, or
    // progress would stop short of its end.
    EXPECT_EQ(initializer.LoadedResCount(), initializer.TotalLoadResCount());
    EXPECT_TRUE(initializer.IsGameStarted());
}

TEST_F(GameInitializerTest, AMarkedClassThatIsNoComponentIsLoggedSkippedAndNotCounted) {
    types().add<NotAComponent>("NotAComponent", {AutoCreateAfterResourcesInitAttribute()});
    types().add<Manager<1>>("TeamManager", {AutoCreateAfterResourcesInitAttribute()});

    GameInitializer& initializer = run();

    EXPECT_THAT(only({"TeamManager"}).size(), 1u);
    EXPECT_EQ(kit.platform().log().count(plat::LogLevel::Error), 1u);
    // One manager, the table and three preloads make 5; the skipped class would have made it 6.
    EXPECT_EQ(initializer.TotalLoadResCount(), 1 + 1 + 3);
    EXPECT_EQ(initializer.LoadedResCount(), initializer.TotalLoadResCount());
}

// ---- Failures ----

TEST_F(GameInitializerTest, AFailingStepEndsThePipelineWithItsNameAndTheFailureFlag) {
    struct Case {
        const char* step;
        const char* reason;
    };
    // The cases follow pipeline order. ThrowingAsync is registered in each of them but is reached
    // only in the last, because the first two stop earlier.
    const Case cases[] = {
        {"InitResource", "the bundle list is damaged"},
        {"InitTable", "ConfigLevel_TableData did not decode"},
        {"CreateComponentAfterResourceInit", "the word list did not decode"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        test::AppTestKit game;
        journal().clear();
        auto resources = std::make_shared<FakeResources>(game.platform());
        if (std::string(c.step) == "InitResource") resources->initFailure = c.reason;
        // Assigned in every round, so the flag set for the InitTable case is cleared again for the
        // one after it.
        TestInitializer::failTable = std::string(c.step) == "InitTable";
        TestInitializer::resources = resources;
        plat::TypeRegistry& t = game.platform().types();
        t.add<TestInitializer, GameInitializer>("TestInitializer");
        t.add<ThrowingAsync>("DirtyWordsManager", {AutoCreateAfterResourcesInitAttribute()});
        t.add<Overlay<1>>("Permanent_Tips", {AutoCreateSingletonWindowAttribute()});
        game.startGame();
        game.runner.advance(30);

        GameManager& manager = *GameManager::instance();
        const GameInitializer& initializer = *manager.Initializer();
        // With no failed step recorded, value_or yields an empty text and the comparison fails
        // normally instead of throwing.
        EXPECT_EQ(initializer.FailedStep().value_or(""), c.step);
        EXPECT_TRUE(manager.IsStartUpFailed());
        EXPECT_EQ(manager.StartUpFailedStep(), c.step);
        EXPECT_TRUE(game.platform().log().contains("start-up stopped at step " + std::string(c.step) + ": " +
                                                   c.reason));
        EXPECT_FALSE(initializer.IsGameStarted());
        EXPECT_TRUE(initializer.PermanentWindows().empty());
        // The bundle and asset preloads come after all three failing steps, so a single such line
        // would mean that the pipeline ran on.
        EXPECT_TRUE(only({"OnStartGame", "asset", "bundle"}).empty());
    }
}

// ---- Back key ----

TEST_F(GameInitializerTest, TheBackKeyReachesTheInitializerOnlyOnceTheGameHasStarted) {
    kit.startGame();
    kit.runner.input().back();  // the pipeline is still running: nobody listens yet
    kit.runner.advance(2);
    EXPECT_TRUE(only({"HandleSystemBack"}).empty());
    kit.runner.advance(30);
    ASSERT_TRUE(GameManager::instance()->Initializer()->IsGameStarted());
    kit.runner.input().back();
    kit.runner.advance(2);
    // Exactly one entry for two presses: the early one was dropped, not kept back and delivered
    // once the game had started.
    EXPECT_THAT(only({"HandleSystemBack"}), ElementsAre("HandleSystemBack"));
}

}  // namespace game_initializer_test
}  // namespace m3
