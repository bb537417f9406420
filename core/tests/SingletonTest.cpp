/*
 * Exercises three ways of holding a single instance: a component that registers itself when
 * activated, a component that instance() creates on demand, and an object made on first use and
 * dropped by Destroy(). Each test gets a fresh headless runner from the fixture, while the
 * counters in the probe classes are static and outlive a test, so they are reset before they are
 * read. The on-demand tests also need an AppPlatform::Scope, because without one instance() gives
 * null.
 */
#include "core/app/AppPlatform.h"
#include "core/app/SingletonBehaviour.h"
#include "core/app/SingletonBehaviourWhenNeed.h"
#include "core/app/SingletonScriptable.h"

#include "platform/HeadlessRunner.h"

#include <gtest/gtest.h>

#include <string>

namespace m3 {
namespace singleton_test {

class TestManager : public SingletonBehaviour<TestManager> {
public:
    TestManager* seenBeforeRegistering = nullptr;

protected:
    void awake() override {
        // Read before the base awake(), which does the registering: for the first object this must
        // give null. With the two lines swapped it would record the object itself.
        seenBeforeRegistering = instance();
        SingletonBehaviour::awake();
    }
};

class OnDemand : public SingletonBehaviourWhenNeed<OnDemand> {
public:
    static inline int awakes = 0;
    // Starts as a non-null value, so the null the test expects can only come from awake() having
    // run and stored it.
    OnDemand* seenInAwake = this;

protected:
    void awake() override {
        ++awakes;
        seenInAwake = instance();  // must neither see itself nor make a second one
    }
};

class Settings : public SingletonScriptable<Settings> {
public:
    static inline int created = 0;
    static inline int destroyed = 0;

protected:
    void AfterCreate() override { ++created; }
    void OnDestroy() override { ++destroyed; }
};

class SingletonTest : public ::testing::Test {
protected:
    plat::Platform& platform() { return runner.platform(); }
    plat::Scene& scene() { return platform().scenes().activeScene(); }

    plat::HeadlessRunner runner;
};

TEST_F(SingletonTest, FirstActivatedIsTheInstanceAndASecondOneWarnsAndStaysUnregistered) {
    plat::Node& inactive = scene().createRoot("Later");
    // Deactivated before the component is added, so adding it does not yet run awake().
    inactive.setActive(false);
    TestManager& later = inactive.addComponent<TestManager>();
    EXPECT_EQ(TestManager::instance(), nullptr);  // not activated yet

    TestManager& first = scene().createRoot("First").addComponent<TestManager>();
    EXPECT_EQ(TestManager::instance(), &first);
    EXPECT_EQ(first.seenBeforeRegistering, nullptr);

    // Activation runs the second object's awake() while "First" holds the place; the logged
    // message names the holder's node, not the newcomer's.
    inactive.setActive(true);
    EXPECT_EQ(TestManager::instance(), &first);
    EXPECT_FALSE(later.isRegisteredInstance());
    EXPECT_TRUE(platform().log().contains("已经存在相同的单例脚本:First"));
    EXPECT_TRUE(later.hasNode());  // not destroyed: it stays where it is
    EXPECT_EQ(&later.node().scene(), &scene());
}

TEST_F(SingletonTest, InstanceSurvivesSceneChangesAndReadsNoneOnceDestroyed) {
    platform().scenes().addScene("battleScene", [](plat::Scene&) {});
    TestManager& manager = scene().createRoot("Manager").addComponent<TestManager>();
    // Registering moved the node from the active scene to the kept one, which is why the load
    // below leaves it alive.
    EXPECT_EQ(&manager.node().scene(), &platform().scenes().keptScene());
    ASSERT_TRUE(platform().scenes().load("battleScene").ok());
    runner.advance(1);
    ASSERT_EQ(TestManager::instance(), &manager);

    manager.node().destroy();
    EXPECT_EQ(TestManager::instance(), nullptr);  // at once, before the object is freed
    runner.advance(1);
    TestManager& next = scene().createRoot("Next").addComponent<TestManager>();
    EXPECT_EQ(TestManager::instance(), &next);
}

TEST_F(SingletonTest, WhenNeedMakesOneKeptObjectAndNothingWhileNoGameRuns) {
    EXPECT_EQ(OnDemand::instance(), nullptr);  // no game running
    EXPECT_EQ(platform().scenes().keptScene().rootCount(), 0u);

    AppPlatform::Scope playing(platform());
    OnDemand::awakes = 0;
    OnDemand* made = OnDemand::instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(OnDemand::instance(), made);
    EXPECT_EQ(OnDemand::awakes, 1);
    EXPECT_EQ(made->seenInAwake, nullptr);
    ASSERT_EQ(platform().scenes().keptScene().rootCount(), 1u);
    EXPECT_EQ(made->node().name(), "m3::singleton_test::OnDemand");  // not registered: the C++ name

    made->node().destroy();
    OnDemand* fresh = OnDemand::instance();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, made);
    // A frame lets the destroyed node go, so the count must cover the fresh object's node alone.
    runner.advance(1);
    EXPECT_EQ(platform().scenes().keptScene().rootCount(), 1u);
}

TEST_F(SingletonTest, WhenNeedNamesItsObjectAfterTheRegisteredClass) {
    platform().types().add<OnDemand>("OnDemand");
    AppPlatform::Scope playing(platform());
    ASSERT_NE(OnDemand::instance(), nullptr);
    EXPECT_EQ(OnDemand::instance()->node().name(), "OnDemand");
    OnDemand::instance()->node().destroy();
}

TEST_F(SingletonTest, ScriptableIsMadeOnceOnFirstUseAndCanBeDropped) {
    Settings::created = Settings::destroyed = 0;
    EXPECT_FALSE(Settings::HasInstance());
    Settings::Init();
    // Init() and both instance() calls together make one object, so created stays at 1.
    Settings& first = Settings::instance();
    EXPECT_EQ(&Settings::instance(), &first);
    EXPECT_EQ(Settings::created, 1);
    Settings::Destroy();
    EXPECT_EQ(Settings::destroyed, 1);
    EXPECT_FALSE(Settings::HasInstance());
    Settings::instance();
    EXPECT_EQ(Settings::created, 2);
    // Drops the second object too, so a repeated run in the same process again starts with
    // HasInstance() false.
    Settings::Destroy();
}

}  // namespace singleton_test
}  // namespace m3
