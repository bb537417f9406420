#include "platform/scene/SceneManager.h"

#include "platform/HeadlessRunner.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Material.h"
#include "platform/scene/Renderer.h"
#include "platform/scene/SortingGroup.h"
#include "platform/testkit/HeapCount.h"
#include "platform/tests/Recorder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace m3::plat {
namespace scene_manager_test {

using test::EventRecorder;
using test::Journal;
using test::Recorder;
using ::testing::ElementsAre;

// Checks a Ref in each phase it is called in, to show when it dies.
class Probe : public Component {
public:
    Ref<Node> watched;
    std::vector<std::string> seen;

protected:
    void lateUpdate() override {
        seen.push_back(std::string("late:") + (watched.alive() ? "alive" : "dead"));
    }
};

Task countFrames(int* ticks) {
    while (true) {
        ++*ticks;
        co_await nextFrame();
    }
}

// Leaves a fresh copy of itself behind whenever it is destroyed, each copy running a task: a
// scene change can never destroy them all, so the last ones go without hooks.
class Respawner : public Component {
public:
    explicit Respawner(int* ticks) : ticks_(ticks) {}

protected:
    void onEnable() override { startTask(countFrames(ticks_)); }
    void onDestroy() override {
        platform().scenes().activeScene().createRoot("Again").addComponent<Respawner>(ticks_);
    }

private:
    int* ticks_;
};

class SceneManagerTest : public ::testing::Test {
protected:
    Platform& platform() { return runner.platform(); }
    SceneManager& scenes() { return platform().scenes(); }

    Journal journal;  // before the runner: destroy hooks at shutdown still write to it
    HeadlessRunner runner;
};

// A move is a placement change: the node is queued once until the queue is taken, and neither
// revision moves; a structure change moves both and drops the queue, whose reader builds afresh.
TEST_F(SceneManagerTest, PlacementChangesAreQueuedOnceAndDroppedOnlyByAStructureChangeNoQueueHolds) {
    Node& a = scenes().activeScene().createRoot("A");
    Node& b = a.createChild("B");
    std::vector<const Node*> taken;
    std::vector<const Node*> changed;
    scenes().takePlacementChanges(taken);
    scenes().takeStructureChanges(changed);
    const std::uint64_t revision = scenes().revision();
    const std::uint64_t structure = scenes().structureRevision();

    b.transform().setLocalScale({2, 2, 1});
    a.transform().setLocalPosition({1, 0, 0});
    b.transform().setLocalPosition({0, 3, 0});
    a.transform().setLocalPosition({2, 0, 0});
    EXPECT_TRUE(scenes().hasPlacementChanges());
    scenes().takePlacementChanges(taken);
    EXPECT_THAT(taken, ElementsAre(&b, &a));
    EXPECT_FALSE(scenes().hasPlacementChanges());
    EXPECT_EQ(scenes().revision(), revision);
    EXPECT_EQ(scenes().structureRevision(), structure);

    a.transform().setLocalPosition({3, 0, 0});  // taken, so queued again
    scenes().takePlacementChanges(taken);
    EXPECT_THAT(taken, ElementsAre(&a));

    a.transform().setLocalPosition({4, 0, 0});
    b.setActive(false);  // a change below b: queued as such, the placements kept
    EXPECT_TRUE(scenes().hasPlacementChanges());
    EXPECT_GT(scenes().structureRevision(), structure);
    EXPECT_GT(scenes().revision(), revision);
    EXPECT_TRUE(scenes().changesQueuedSince(revision));
    scenes().takeStructureChanges(changed);
    EXPECT_THAT(changed, ElementsAre(&b));

    b.setTag("Other");  // a change no queue says: both dropped
    EXPECT_FALSE(scenes().hasPlacementChanges());
    EXPECT_FALSE(scenes().changesQueuedSince(revision));
    scenes().takeStructureChanges(changed);
    EXPECT_TRUE(changed.empty());
    a.transform().setLocalPosition({5, 0, 0});  // a new round: queued though noted before the drop
    scenes().takePlacementChanges(taken);
    EXPECT_THAT(taken, ElementsAre(&a));

    // Past its bound the structure queue gives up, as an untracked change.
    const std::uint64_t now = scenes().revision();
    for (std::size_t i = 0; i < SceneManager::kStructureQueueBound; ++i) {
        Node& n = i % 2 == 0 ? a : b;
        n.setActive(!n.activeSelf());
        EXPECT_TRUE(scenes().changesQueuedSince(now));
    }
    a.setActive(!a.activeSelf());
    EXPECT_FALSE(scenes().changesQueuedSince(now));
    scenes().takeStructureChanges(changed);
    EXPECT_TRUE(changed.empty());
}

// A renderer's or sorting group's order is queued at its node like a structure change, but the
// tree is as it was: structureRevision stays (the camera and layout lookups keep), revision moves.
// A material is no such setting: it stays an untracked change.
TEST_F(SceneManagerTest, OrderChangesAreQueuedAtTheirNodeWithoutAStructureChange) {
    Node& a = scenes().activeScene().createRoot("A");
    Node& b = a.createChild("B");
    SpriteRenderer& sprite = b.addComponent<SpriteRenderer>();
    SortingGroup& group = a.addComponent<SortingGroup>();
    std::vector<const Node*> changed;
    scenes().takeStructureChanges(changed);
    const std::uint64_t revision = scenes().revision();
    const std::uint64_t structure = scenes().structureRevision();

    sprite.setSortingOrder(3);
    sprite.setSortingOrder(3);  // the same order: no change
    group.setSortingOrder(-1);
    sprite.setMaskInteraction(SpriteMaskInteraction::VisibleInsideMask);
    EXPECT_EQ(scenes().structureRevision(), structure);
    EXPECT_GT(scenes().revision(), revision);
    EXPECT_TRUE(scenes().changesQueuedSince(revision));
    scenes().takeStructureChanges(changed);
    EXPECT_THAT(changed, ElementsAre(&b, &a, &b));

    const std::uint64_t before = scenes().revision();
    sprite.setSharedMaterial(std::make_shared<Material>());
    EXPECT_FALSE(scenes().changesQueuedSince(before));
    scenes().takeStructureChanges(changed);
    EXPECT_TRUE(changed.empty());
}

// Deep enough that a walk by recursion would run out of stack: activation, finding, a frame,
// destroying and freeing all walk the tree without it, in the usual orders.
TEST_F(SceneManagerTest, AHundredThousandLevelsDeepTreeLivesAndDiesWithItsHooks) {
    Node& top = scenes().activeScene().createRoot("Top");
    top.addComponent<EventRecorder>(journal, "top");
    Node* n = &top;
    for (int i = 0; i < 100000; ++i) n = &n->createChild("Level");
    Node& leaf = n->createChild("Leaf");
    leaf.addComponent<EventRecorder>(journal, "leaf");
    runner.advance(1);
    EXPECT_EQ(scenes().activeScene().findByName("Leaf"), &leaf);
    EXPECT_EQ(top.getComponentsInChildren<EventRecorder>().size(), 2u);
    journal.clear();
    top.setActive(false);
    EXPECT_FALSE(leaf.activeInHierarchy());
    top.setActive(true);
    EXPECT_TRUE(leaf.activeInHierarchy());
    EXPECT_THAT(journal, ElementsAre("top.onDisable", "leaf.onDisable", "top.onEnable", "leaf.onEnable"));
    journal.clear();
    const Ref<Node> watched(leaf);
    top.destroy();
    EXPECT_FALSE(watched.alive());
    runner.advance(1);
    EXPECT_THAT(journal, ElementsAre("top.onDisable", "leaf.onDisable", "top.onDestroy", "leaf.onDestroy"));
    EXPECT_EQ(scenes().activeScene().findByName("Top"), nullptr);
}

TEST_F(SceneManagerTest, DestroyIsDeferredToEndOfFrame) {
    Node& victim = scenes().activeScene().createRoot("Victim");
    Recorder& recorder = victim.addComponent<Recorder>(journal, "v");
    Node& watcher = scenes().activeScene().createRoot("Watcher");
    Probe& probe = watcher.addComponent<Probe>();
    probe.watched = Ref<Node>(victim);
    const Ref<Node> victimRef(victim);
    const Ref<Component> recorderRef(recorder);
    runner.advance(1);

    // Destroyed during update: dead at once (late update already sees it so), its hooks and the
    // freeing wait for the end of the frame.
    Recorder& killer = watcher.addComponent<Recorder>(journal, "k");
    runner.advance(1);  // let it start
    killer.onUpdate = [&](Recorder& self) {
        victim.destroy();
        self.onUpdate = nullptr;
    };
    journal.clear();
    runner.advance(1);
    EXPECT_FALSE(victimRef.alive());
    EXPECT_FALSE(recorderRef.alive());
    EXPECT_EQ(probe.seen.back(), "late:dead");
    // The victim came before its killer in this frame's update, so it got that one update.
    EXPECT_THAT(journal, ElementsAre("v.update", "k.update", "k.lateUpdate", "v.onDisable", "v.onDestroy"));
}

TEST_F(SceneManagerTest, DestroyBetweenFramesMarksAtOnceAndFreesInTheNextFrame) {
    Node& node = scenes().activeScene().createRoot("Node");
    Node& child = node.createChild("Child");
    child.addComponent<Recorder>(journal, "c");
    const Ref<Node> ref(child);
    runner.advance(1);
    journal.clear();

    node.destroy();
    EXPECT_FALSE(ref.alive());  // dead at once...
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_TRUE(child.isDestroying());  // ...the whole subtree...
    EXPECT_EQ(child.parent(), &node);   // ...but still in place until the flush
    EXPECT_TRUE(child.activeSelf());
    EXPECT_EQ(child.getComponent<Recorder>(), nullptr);
    EXPECT_EQ(scenes().activeScene().findByName("Child"), nullptr);
    EXPECT_EQ(scenes().activeScene().rootCount(), 1u);  // no implicit detach
    runner.advance(1);
    EXPECT_FALSE(ref.alive());
    EXPECT_EQ(scenes().activeScene().rootCount(), 0u);
    EXPECT_THAT(journal, ElementsAre("c.onDisable", "c.onDestroy"));  // never updated again
}

// The hooks of a destroyed object still run at the flush, where the object already reads dead.
class SelfWatcher : public Component {
public:
    std::vector<std::string>* seen = nullptr;

protected:
    void onDisable() override { note("onDisable"); }
    void onDestroy() override { note("onDestroy"); }

private:
    void note(const char* hook) {
        seen->push_back(std::string(hook) + ":" + (Ref<Component>(*this).alive() ? "alive" : "dead"));
    }
};

TEST_F(SceneManagerTest, DestroyHooksRunThoughTheObjectAlreadyReadsDead) {
    Node& node = scenes().activeScene().createRoot("Node");
    std::vector<std::string> seen;
    node.addComponent<SelfWatcher>().seen = &seen;
    runner.advance(1);
    node.destroy();
    EXPECT_TRUE(seen.empty());  // nothing runs inside destroy()
    runner.advance(1);
    EXPECT_THAT(seen, ElementsAre("onDisable:dead", "onDestroy:dead"));
}

TEST_F(SceneManagerTest, LaterComponentDestroyedEarlierInThePhaseIsSkipped) {
    Node& node = scenes().activeScene().createRoot("Node");
    Recorder& first = node.addComponent<Recorder>(journal, "a");
    Recorder& second = node.addComponent<Recorder>(journal, "b");
    runner.advance(1);
    first.onUpdate = [&](Recorder& self) {
        second.destroy();
        self.onUpdate = nullptr;
    };
    journal.clear();
    runner.advance(1);
    EXPECT_THAT(journal, ElementsAre("a.update", "a.lateUpdate", "b.onDisable", "b.onDestroy"));
    EXPECT_EQ(node.componentCount(), 1u);
}

TEST_F(SceneManagerTest, DestroyHooksRunParentFirstOnDisableThenOnDestroy) {
    Node& parent = scenes().activeScene().createRoot("Parent");
    Node& child = parent.createChild("Child");
    parent.addComponent<EventRecorder>(journal, "p");
    child.addComponent<EventRecorder>(journal, "c");
    Node& hidden = parent.createChild("Hidden");
    hidden.setActive(false);
    hidden.addComponent<EventRecorder>(journal, "never-awoken");
    runner.advance(1);
    journal.clear();

    parent.destroy();
    runner.advance(1);
    EXPECT_THAT(journal, ElementsAre("p.onDisable", "c.onDisable", "p.onDestroy", "c.onDestroy"));
}

TEST_F(SceneManagerTest, SceneChangeDestroysRootsButKeepsDontDestroyOnLoad) {
    scenes().addScene("battleScene", [](Scene& scene) { scene.createRoot("Board"); });
    Node& manager = scenes().activeScene().createRoot("GameManager");
    manager.addComponent<Recorder>(journal, "m");
    Node& page = scenes().activeScene().createRoot("Page");
    page.addComponent<EventRecorder>(journal, "p");
    const Ref<Node> managerRef(manager);
    const Ref<Node> pageRef(page);
    EXPECT_TRUE(scenes().dontDestroyOnLoad(manager));
    runner.advance(1);

    ASSERT_TRUE(scenes().load("battleScene").ok());
    EXPECT_TRUE(scenes().isLoadPending());
    EXPECT_TRUE(pageRef.alive());
    journal.clear();
    runner.advance(1);

    EXPECT_FALSE(pageRef.alive());
    EXPECT_TRUE(managerRef.alive());
    EXPECT_EQ(scenes().activeScene().name(), "battleScene");
    ASSERT_EQ(scenes().activeScene().rootCount(), 1u);
    EXPECT_EQ(scenes().activeScene().root(0).name(), "Board");
    EXPECT_EQ(&manager.scene(), &scenes().keptScene());
    EXPECT_THAT(journal, ElementsAre("m.update", "m.lateUpdate", "p.onDisable", "p.onDestroy"));
    runner.advance(1);
    EXPECT_EQ(journal.back(), "m.lateUpdate");  // the kept object goes on updating
}

TEST_F(SceneManagerTest, ObjectsFreedWithoutHooksOnASceneChangeTakeTheirTasksAlong) {
    scenes().addScene("battleScene", [](Scene&) {});
    int ticks = 0;
    scenes().activeScene().createRoot("Page").addComponent<Respawner>(&ticks);
    ASSERT_TRUE(scenes().load("battleScene").ok());
    runner.advance(1);
    ASSERT_TRUE(platform().log().contains("freed without hooks"));
    EXPECT_EQ(scenes().activeScene().rootCount(), 0u);
    EXPECT_EQ(platform().tasks().runningCount(), 0u);
    const int atLoad = ticks;
    runner.advance(2);
    EXPECT_EQ(ticks, atLoad);  // no task of a freed owner runs on
}

TEST_F(SceneManagerTest, LoadingAnUnknownSceneFailsAndChangesNothing) {
    Node& page = scenes().activeScene().createRoot("Page");
    const Result<> loaded = scenes().load("noSuchScene");
    ASSERT_FALSE(loaded.ok());
    EXPECT_EQ(loaded.error(), "load scene: no scene named 'noSuchScene'");
    runner.advance(1);
    EXPECT_FALSE(page.isDestroying());
}

TEST_F(SceneManagerTest, DontDestroyOnLoadTakesRootsOnly) {
    Node& root = scenes().activeScene().createRoot("Root");
    Node& child = root.createChild("Child");
    EXPECT_FALSE(scenes().dontDestroyOnLoad(child));
    EXPECT_EQ(child.parent(), &root);
    EXPECT_TRUE(platform().log().contains("'Root/Child' is not a root of the active scene"));
}

TEST_F(SceneManagerTest, ShutdownRunsDestroyHooksOfEveryScene) {
    Journal outlived;
    {
        HeadlessRunner local;
        Node& kept = local.platform().scenes().activeScene().createRoot("Kept");
        kept.addComponent<EventRecorder>(outlived, "k");
        local.platform().scenes().dontDestroyOnLoad(kept);
        local.platform().scenes().activeScene().createRoot("Page").addComponent<EventRecorder>(outlived, "p");
        local.platform().scenes().createTemplate("Template").addComponent<EventRecorder>(outlived, "t");
        outlived.clear();
    }
    EXPECT_THAT(outlived, ElementsAre("p.onDisable", "p.onDestroy", "k.onDisable", "k.onDestroy"));
}

TEST_F(SceneManagerTest, FreedComponentsLeaveTheUpdateList) {
    const std::size_t before = scenes().componentCount();
    for (int i = 0; i < 50; ++i)
        scenes().activeScene().createRoot("Temp").addComponent<Recorder>(journal, "t");
    EXPECT_EQ(scenes().componentCount(), before + 50);
    for (std::size_t i = scenes().activeScene().rootCount(); i-- > 0;)
        scenes().activeScene().root(i).destroy();
    runner.advance(1);
    EXPECT_EQ(scenes().componentCount(), before);
    EXPECT_EQ(platform().handles().liveCount(), 0u);
}

// Four recorders a, b, c, d, each on its own root, made in that order and started. One case
// changes them before a frame or inside b's update; the update walk then visits them as the life
// cycle says: in creation order, skipping what was disabled, deactivated or destroyed before its
// turn, visiting what came back before its turn, and never one twice.
TEST_F(SceneManagerTest, UpdateWalkFollowsChangesMadeBeforeAndDuringIt) {
    struct Nodes {
        Node* n[4];
        Recorder* r[4];
    };
    struct Case {
        const char* name;
        std::function<void(Nodes&)> before;  // between frames, before the frame under test
        std::function<void(Nodes&)> during;  // inside b's update of that frame
        std::vector<std::string> frame;      // the updates of that frame
        std::vector<std::string> next;       // and of the frame after
    };
    const std::vector<std::string> all{"a", "b", "c", "d"};
    const Case cases[] = {
        {"later one disabled",
         nullptr,
         [](Nodes& s) { s.r[2]->setEnabled(false); },
         {"a", "b", "d"},
         {"a", "b", "d"}},
        {"earlier one disabled", nullptr, [](Nodes& s) { s.r[0]->setEnabled(false); }, all, {"b", "c", "d"}},
        {"later one enabled again", [](Nodes& s) { s.r[2]->setEnabled(false); },
         [](Nodes& s) { s.r[2]->setEnabled(true); }, all, all},
        {"earlier one enabled again",
         [](Nodes& s) { s.r[0]->setEnabled(false); },
         [](Nodes& s) { s.r[0]->setEnabled(true); },
         {"b", "c", "d"},
         all},
        {"later one off and on", nullptr,
         [](Nodes& s) {
             s.r[3]->setEnabled(false);
             s.r[3]->setEnabled(true);
         },
         all, all},
        {"itself off and on", nullptr,
         [](Nodes& s) {
             s.r[1]->setEnabled(false);
             s.r[1]->setEnabled(true);
         },
         all, all},
        {"later object deactivated",
         nullptr,
         [](Nodes& s) { s.n[2]->setActive(false); },
         {"a", "b", "d"},
         {"a", "b", "d"}},
        {"later object activated again", [](Nodes& s) { s.n[3]->setActive(false); },
         [](Nodes& s) { s.n[3]->setActive(true); }, all, all},
        {"later one destroyed",
         nullptr,
         [](Nodes& s) { s.r[2]->destroy(); },
         {"a", "b", "d"},
         {"a", "b", "d"}},
        {"later one destroyed at once",
         nullptr,
         [](Nodes& s) { s.r[2]->destroyImmediate(); },
         {"a", "b", "d"},
         {"a", "b", "d"}},
        {"later object destroyed",
         nullptr,
         [](Nodes& s) { s.n[3]->destroy(); },
         {"a", "b", "c"},
         {"a", "b", "c"}},
        {"disabled then enabled between frames keeps its place",
         [](Nodes& s) {
             s.r[0]->setEnabled(false);
             s.r[0]->setEnabled(true);
             s.r[2]->setEnabled(false);
             s.r[2]->setEnabled(true);
         },
         nullptr, all, all},
        {"one added during the walk waits for its start, then goes last",
         nullptr,
         [this](Nodes& s) { s.n[0]->addComponent<Recorder>(journal, "e"); },
         all,
         {"a", "b", "c", "d", "e"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Nodes s{};
        const char* labels[] = {"a", "b", "c", "d"};
        for (int i = 0; i < 4; ++i) {
            s.n[i] = &scenes().activeScene().createRoot(labels[i]);
            s.r[i] = &s.n[i]->addComponent<Recorder>(journal, labels[i]);
        }
        runner.advance(1);
        if (c.before) c.before(s);
        if (c.during) {
            s.r[1]->onUpdate = [&](Recorder& self) {
                self.onUpdate = nullptr;
                c.during(s);
            };
        }
        auto updates = [&] {
            journal.clear();
            runner.advance(1);
            std::vector<std::string> seen;
            for (const std::string& e : journal) {
                if (e.size() > 7 && e.compare(e.size() - 7, 7, ".update") == 0)
                    seen.push_back(e.substr(0, e.size() - 7));
            }
            return seen;
        };
        EXPECT_EQ(updates(), c.frame);
        EXPECT_EQ(updates(), c.next);
        for (std::size_t i = scenes().activeScene().rootCount(); i-- > 0;)
            scenes().activeScene().root(i).destroy();
        runner.advance(1);
    }
}

// Components without per-frame work leave the walks after their first empty call; ones that
// have it stay, in creation order, however many of the others there are around them.
TEST_F(SceneManagerTest, ComponentsWithoutUpdatesDoNotDisturbTheOrderOfThoseWithThem) {
    std::vector<std::string> expected;
    for (int i = 0; i < 30; ++i) {
        Node& n = scenes().activeScene().createRoot("n");
        n.addComponent<EventRecorder>(journal, "quiet");
        if (i % 7 == 0) {
            n.addComponent<Recorder>(journal, std::to_string(i));
            expected.push_back(std::to_string(i) + ".update");
        }
    }
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame);
        runner.advance(1);
        journal.clear();
        // Switching the quiet ones off and on between frames must not bring them back in a
        // different order or bring them back at all.
        for (std::size_t i = 0; i < scenes().activeScene().rootCount(); ++i) {
            Component& q = scenes().activeScene().root(i).component(0);
            q.setEnabled(false);
            q.setEnabled(true);
        }
        journal.clear();
        runner.advance(1);
        std::vector<std::string> updates;
        for (const std::string& e : journal) {
            if (e.find(".update") != std::string::npos) updates.push_back(e);
        }
        EXPECT_EQ(updates, expected);
    }
}

// ---- Room kept for play: what a busy battle frame does again takes nothing from the heap ----

class Ticker : public Component {
protected:
    void update() override {}
};

// A parent given room (a battle's element root, the pooled copies placed under it in turn) takes
// every copy without growing its list of children.
TEST_F(SceneManagerTest, AParentGivenRoomTakesItsChildrenWithoutTheHeap) {
    const bool counting = test::HeapCount::available();
    Node& root = scenes().activeScene().createRoot("ElementRoot");
    Node& pool = scenes().activeScene().createRoot("Pool");
    std::vector<Node*> copies;
    for (int i = 0; i < 40; ++i) copies.push_back(&pool.createChild("Copy" + std::to_string(i)));
    scenes().reserveChildren(root, copies.size());
    Node& spare = pool.createChild("Spare");  // a first move: the scene's own kept lists warm
    spare.setParent(&root, false);
    spare.setParent(&pool, false);
    const std::int64_t before = test::HeapCount::now();
    for (Node* copy : copies) copy->setParent(&root, false);
    if (counting) {
        EXPECT_EQ(test::HeapCount::now() - before, 0);
    }
    ASSERT_EQ(root.childCount(), copies.size());
    EXPECT_EQ(&root.child(39), copies.back());
    EXPECT_EQ(pool.childCount(), 1u);
}

// Copies that go back to their pool and out again before the next frame leave holes in the
// update list beside their new places. Once the list runs out of room it takes room for every
// component twice: later, busier churns (more copies in and out within one frame) fit there.
TEST_F(SceneManagerTest, AnUpdateListThatRanOutOnceHoldsLaterChurnsWithoutTheHeap) {
    const bool counting = test::HeapCount::available();
    Node& pool = scenes().activeScene().createRoot("Pool");
    std::vector<Node*> copies;
    for (int i = 0; i < 100; ++i) {
        Node& copy = pool.createChild("Copy" + std::to_string(i));
        copy.addComponent<Ticker>();
        copies.push_back(&copy);
    }
    Node& stored = scenes().activeScene().createRoot("Stored");  // copies never out: never listed
    stored.setActive(false);
    for (int i = 0; i < 300; ++i) stored.createChild("Copy").addComponent<Ticker>();
    runner.advance(1);  // started and listed
    auto churn = [&copies](int rounds) {
        for (int r = 0; r < rounds; ++r) {
            for (Node* copy : copies) copy->setActive(false);
            for (Node* copy : copies) copy->setActive(true);
        }
    };
    churn(1);  // the list runs out of room once
    runner.advance(1);
    const std::int64_t before = test::HeapCount::now();
    churn(3);  // three times the holes of the first churn
    if (counting) {
        EXPECT_EQ(test::HeapCount::now() - before, 0);
    }
    runner.advance(1);
    for (Node* copy : copies) EXPECT_TRUE(copy->getComponent<Ticker>()->isActiveAndEnabled());
}

// The main camera is the first enabled one tagged "MainCamera" in pre-order (a root's subtree,
// children in order, before the next root), past inactive subtrees. Finding it again after a
// tree grew far wider than before takes nothing from the heap.
TEST_F(SceneManagerTest, TheMainCameraIsFoundInPreOrderAndAWideTreeTakesNoHeapToSearch) {
    const bool counting = test::HeapCount::available();
    auto camera = [](Node& node) -> Camera& {
        node.setTag("MainCamera");
        return node.addComponent<Camera>();
    };
    Node& board = scenes().activeScene().createRoot("Board");
    Node& hidden = board.createChild("Hidden");
    camera(hidden.createChild("InHidden"));
    hidden.setActive(false);
    Node& first = board.createChild("First");
    Camera& disabled = camera(first.createChild("Disabled"));
    disabled.setEnabled(false);
    Camera& deep = camera(first.createChild("Inner").createChild("Deep"));
    Camera& later = camera(board.createChild("Later"));
    Camera& nextRoot = camera(scenes().activeScene().createRoot("NextRoot"));
    EXPECT_EQ(Camera::main(platform()), &deep);
    deep.node().setActive(false);
    EXPECT_EQ(Camera::main(platform()), &later);
    later.node().destroy();
    runner.advance(1);
    EXPECT_EQ(Camera::main(platform()), &nextRoot);

    Node& wide = scenes().activeScene().createRoot("Wide");
    board.setActive(false);  // the search goes on past it
    nextRoot.node().setActive(false);
    for (int i = 0; i < 5000; ++i) wide.createChild("Cell");
    Camera& last = camera(wide.createChild("Last"));
    const std::int64_t before = test::HeapCount::now();
    Camera* found = Camera::main(platform());
    if (counting) {
        EXPECT_EQ(test::HeapCount::now() - before, 0);
    }
    EXPECT_EQ(found, &last);
}

// Every pair of nodes compares as a pre-order walk of the active scene, then the kept one, meets
// them: holders before what they hold, siblings in order, however deep the two sit.
TEST_F(SceneManagerTest, WalkOrderIsThePreOrderOfTheActiveSceneThenTheKeptOne) {
    Node& kept = scenes().activeScene().createRoot("Kept");
    kept.createChild("K1").createChild("K11");
    kept.createChild("K2");
    ASSERT_TRUE(scenes().dontDestroyOnLoad(kept));
    Node& a = scenes().activeScene().createRoot("A");
    Node& a1 = a.createChild("A1");
    a1.createChild("A11").createChild("A111").createChild("A1111");
    a1.createChild("A12");
    a.createChild("A2").setActive(false);  // inactive nodes have a place too
    Node& a3 = a.createChild("A3");
    a3.createChild("A31");
    Node& b = scenes().activeScene().createRoot("B");
    b.createChild("B1");
    a3.setSiblingIndex(0);  // now before A1
    std::vector<const Node*> walked;
    for (Scene* scene : {&scenes().activeScene(), &scenes().keptScene()}) {
        std::vector<const Node*> stack;
        for (std::size_t i = scene->rootCount(); i-- > 0;) stack.push_back(&scene->root(i));
        while (!stack.empty()) {
            const Node* n = stack.back();
            stack.pop_back();
            walked.push_back(n);
            for (std::size_t i = n->childCount(); i-- > 0;) stack.push_back(&n->child(i));
        }
    }
    ASSERT_EQ(walked.size(), 15u);
    for (std::size_t i = 0; i < walked.size(); ++i) {
        EXPECT_FALSE(scenes().walksBefore(*walked[i], *walked[i])) << walked[i]->path();
        for (std::size_t j = i + 1; j < walked.size(); ++j) {
            SCOPED_TRACE(walked[i]->path() + " before " + walked[j]->path());
            EXPECT_TRUE(scenes().walksBefore(*walked[i], *walked[j]));
            EXPECT_FALSE(scenes().walksBefore(*walked[j], *walked[i]));
        }
    }
}

// The main camera follows every change that can make another one first: a sibling moved ahead,
// a tag taken away, a node's first camera switched off (a second one on it does not stand in),
// and the kept scene's camera once the active scene has none.
TEST_F(SceneManagerTest, TheMainCameraFollowsSiblingOrderTagsAndTheKeptScene) {
    auto camera = [](Node& node) -> Camera& {
        node.setTag("MainCamera");
        return node.addComponent<Camera>();
    };
    Node& keptRoot = scenes().activeScene().createRoot("Kept");
    Camera& kept = camera(keptRoot);
    ASSERT_TRUE(scenes().dontDestroyOnLoad(keptRoot));
    Node& stage = scenes().activeScene().createRoot("Stage");
    Camera& left = camera(stage.createChild("Left"));
    Node& right = stage.createChild("Right");
    Camera& rightFirst = camera(right);
    Camera& rightSecond = right.addComponent<Camera>();
    EXPECT_EQ(Camera::main(platform()), &left);
    right.setSiblingIndex(0);
    EXPECT_EQ(Camera::main(platform()), &rightFirst);
    rightFirst.setEnabled(false);
    EXPECT_EQ(Camera::main(platform()), &left);
    rightFirst.setEnabled(true);
    right.setTag("Untagged");
    EXPECT_EQ(Camera::main(platform()), &left);
    left.node().setActive(false);
    EXPECT_EQ(Camera::main(platform()), &kept);
    right.setTag("MainCamera");
    rightFirst.destroy();
    runner.advance(1);
    EXPECT_EQ(Camera::main(platform()), &rightSecond);  // the node's first camera now
    stage.destroy();
    runner.advance(1);
    EXPECT_EQ(Camera::main(platform()), &kept);
    kept.setEnabled(false);
    EXPECT_EQ(Camera::main(platform()), nullptr);
    for (int turn = 0; turn < 2; ++turn) {  // the one camera left, on again
        kept.setEnabled(true);
        EXPECT_EQ(Camera::main(platform()), &kept);
        kept.setEnabled(false);
        EXPECT_EQ(Camera::main(platform()), nullptr);
    }
}

}  // namespace scene_manager_test
}  // namespace m3::plat
