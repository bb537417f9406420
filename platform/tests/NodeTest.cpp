/*
 * Builds small node trees on a headless platform, runs frames with runner.advance() and compares
 * the order of hooks that recorder components write to the journal. Hooks caused by adding,
 * activating or enabling appear at once, while start, update and lateUpdate need a frame. Further
 * tests cover lookup by path, moving nodes between parents and copying trees, checked by node
 * address, by placement within a small tolerance and by log text. Each test has a fixture of its
 * own, so journal, scene and log start anew.
 */
#include "platform/scene/Node.h"

#include "platform/HeadlessRunner.h"
#include "platform/tests/Recorder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace m3::plat {
namespace node_test {

using test::EventRecorder;
using test::Journal;
using test::Recorder;
using ::testing::ElementsAre;

class NodeTest : public ::testing::Test {
protected:
    Platform& platform() { return runner.platform(); }
    Scene& scene() { return platform().scenes().activeScene(); }

    Journal journal;  // before the runner: destroy hooks at shutdown still write to it
    HeadlessRunner runner;
};

TEST_F(NodeTest, LifeCycleRunsEnableOnAddStartBeforeFirstUpdateAndStartOnce) {
    Node& node = scene().createRoot("Hero");
    node.addComponent<Recorder>(journal, "a");
    EXPECT_THAT(journal, ElementsAre("a.awake", "a.onEnable"));  // inside the add

    runner.advance(2);
    node.destroy();
    runner.advance(1);
    // Of the two frames only the first has a start. The frame after destroy() adds no update, just
    // onDisable and then onDestroy; the test leaves open whether these run inside destroy() or in
    // that frame.
    EXPECT_THAT(journal, ElementsAre("a.awake", "a.onEnable", "a.start", "a.update", "a.lateUpdate",
                                     "a.update", "a.lateUpdate", "a.onDisable", "a.onDestroy"));
}

TEST_F(NodeTest, ComponentAddedDuringUpdateStartsAndUpdatesFromNextFrame) {
    Node& node = scene().createRoot("Hero");
    Recorder& first = node.addComponent<Recorder>(journal, "a");
    first.onUpdate = [&](Recorder& self) {
        self.onUpdate = nullptr;
        self.node().addComponent<Recorder>(journal, "b");
    };
    runner.advance(2);
    // b wakes and is enabled inside a's update, between a.update and a.lateUpdate. It takes no
    // further part in that frame, not even lateUpdate; its start opens the second frame, ahead of
    // both updates.
    EXPECT_THAT(journal, ElementsAre("a.awake", "a.onEnable", "a.start", "a.update", "b.awake", "b.onEnable",
                                     "a.lateUpdate", "b.start", "a.update", "b.update", "a.lateUpdate",
                                     "b.lateUpdate"));
}

TEST_F(NodeTest, ComponentOnInactiveNodeWaitsForActivation) {
    Node& node = scene().createRoot("Hero");
    node.setActive(false);
    node.addComponent<EventRecorder>(journal, "a");
    runner.advance(2);
    // On an inactive node even awake is held back, not only start. Activation then runs awake and
    // onEnable at once, and start follows with the next frame.
    EXPECT_TRUE(journal.empty());

    node.setActive(true);
    EXPECT_THAT(journal, ElementsAre("a.awake", "a.onEnable"));
    runner.advance(1);
    EXPECT_THAT(journal, ElementsAre("a.awake", "a.onEnable", "a.start"));
}

TEST_F(NodeTest, DeactivationDisablesSubtreeParentFirstAndReactivationDoesNotAwakeAgain) {
    Node& parent = scene().createRoot("Parent");
    Node& child = parent.createChild("Child");
    Node& grandchild = child.createChild("Grandchild");
    parent.addComponent<EventRecorder>(journal, "p");
    child.addComponent<EventRecorder>(journal, "c");
    grandchild.addComponent<EventRecorder>(journal, "g");
    runner.advance(1);
    // Drops the awake, onEnable and start entries, so the lists below show only what setActive()
    // causes.
    journal.clear();

    parent.setActive(false);
    EXPECT_THAT(journal, ElementsAre("p.onDisable", "c.onDisable", "g.onDisable"));
    EXPECT_FALSE(grandchild.activeInHierarchy());
    // The grandchild's own flag stays true; it is inactive merely because a node above it is.
    EXPECT_TRUE(grandchild.activeSelf());
    journal.clear();

    child.setActive(false);  // already inactive in the hierarchy: no hook
    parent.setActive(true);
    // The child's own flag is now false, so activating the parent stops there. Activating the
    // child then reaches the grandchild too, whose flag was never cleared, and no awake appears a
    // second time.
    EXPECT_THAT(journal, ElementsAre("p.onEnable"));
    child.setActive(true);
    EXPECT_THAT(journal, ElementsAre("p.onEnable", "c.onEnable", "g.onEnable"));
}

TEST_F(NodeTest, InactiveOrDisabledComponentsGetNoUpdates) {
    Node& node = scene().createRoot("Hero");
    Recorder& recorder = node.addComponent<Recorder>(journal, "a");
    // onEnable has already run inside the add, so disabling the component right afterwards still
    // produces an onDisable.
    recorder.setEnabled(false);
    EXPECT_THAT(journal, ElementsAre("a.awake", "a.onEnable", "a.onDisable"));
    runner.advance(2);
    EXPECT_THAT(journal, ElementsAre("a.awake", "a.onEnable", "a.onDisable"));  // no start while disabled

    recorder.setEnabled(true);
    runner.advance(1);
    node.setActive(false);
    runner.advance(1);
    // The held-back start runs in the first frame after enabling. The frame after the node is
    // deactivated adds nothing beyond onDisable, so a single update is seen in all.
    EXPECT_THAT(journal, ElementsAre("a.awake", "a.onEnable", "a.onDisable", "a.onEnable", "a.start",
                                     "a.update", "a.lateUpdate", "a.onDisable"));
}

class Thrower : public Component {
protected:
    void update() override { throw std::runtime_error("boom"); }
};

TEST_F(NodeTest, ExceptionInHookIsLoggedAndTheFrameGoesOn) {
    Node& node = scene().createRoot("Hero");
    node.addComponent<Thrower>();
    // Added after the thrower on the same node, so its updates show that the component behind a
    // failing one still gets its turn.
    node.addComponent<Recorder>(journal, "after");
    runner.advance(2);
    // One update for each of the two frames: the exception ends neither the frame it was thrown in
    // nor the run.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "after.update"), 2);
    EXPECT_TRUE(platform().log().contains("update on 'Hero' failed: boom"));
}

TEST_F(NodeTest, FindWalksChildrenByExactNames) {
    Node& root = scene().createRoot("Root");
    Node& panel = root.createChild("Panel");
    // The trailing blank in this name, and in "Gold " below, is deliberate: the cases look the
    // node up both with and without it.
    Node& light = panel.createChild("Img_BgLight ");
    Node& num = panel.createChild("Gold ").createChild("Txt_Num");
    Node& bg = root.createChild("bg");
    Node& mask = bg.createChild("Mask");
    Node& hidden = root.createChild("Hidden");
    Node& deep = hidden.createChild("Deep");
    hidden.setActive(false);
    // Two children share this name, and since results are compared by address, the case can tell
    // which one was returned.
    Node& firstTwin = root.createChild("Twin");
    root.createChild("Twin");

    struct Case {
        const char* path;
        const Node* expected;
    };
    const Case cases[] = {
        {"", &root},
        {"Panel", &panel},
        {"Panel/Img_BgLight ", &light},
        {"Panel/Img_BgLight", nullptr},  // blanks count
        {"Panel/Gold /Txt_Num", &num},
        {"Panel/Gold/Txt_Num", nullptr},
        {"bg/Mask", &mask},
        {"bg/mask", nullptr},    // case counts
        {"Hidden/Deep", &deep},  // inactive nodes are found
        {"Twin", &firstTwin},    // first in sibling order
        {"Panel/", nullptr},     // an empty segment names a child called ""
        {"Missing/Deep", nullptr},
        {"Root", nullptr},  // the walk starts below the node
    };
    // An empty path gives the starting node itself. "Missing/Deep" fails although a node "Deep"
    // exists under "Hidden", as each segment is sought only among the direct children of the node
    // reached so far.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(root.find(c.path), c.expected);
    }
    EXPECT_EQ(platform().log().count(LogLevel::Error), 0u);  // find is quiet
}

TEST_F(NodeTest, FindOrLogNamesTheMissingSegment) {
    Node& root = scene().createRoot("Root");
    root.createChild("Panel").createChild("Btn_Close");
    EXPECT_NE(root.findOrLog("Panel/Btn_Close"), nullptr);
    EXPECT_EQ(root.findOrLog("Panel/Btn_Open/Icon"), nullptr);
    // The message gives the whole path, the starting node and the first segment that failed:
    // 'Btn_Open', not the 'Icon' after it, which was never looked for.
    EXPECT_TRUE(
        platform().log().contains("no node 'Panel/Btn_Open/Icon' under 'Root' (no child named 'Btn_Open')"));
}

TEST_F(NodeTest, FindSkipsNodesBeingDestroyed) {
    Node& root = scene().createRoot("Root");
    Node& doomed = root.createChild("Item");
    Node& spare = root.createChild("Item");
    // No frame runs before the lookup, so destroy() has to hide the node from find() at once. The
    // doomed node comes first among its siblings and would otherwise be the match.
    doomed.destroy();
    EXPECT_EQ(root.find("Item"), &spare);
}

// Compares with a tolerance, as rotations and scales leave small float errors that exact equality
// would reject.
void expectNear(Vec3 actual, Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST_F(NodeTest, ReparentKeepsOrResetsPlacement) {
    struct Case {
        bool worldPositionStays;
        Vec3 expectedLocal;
        Vec3 expectedWorld;
    };
    // The new parent sits at (10, 0, 0), turned 90 degrees about z, scaled by 2.
    const Case cases[] = {
        {true, {1.0f, 4.5f, 0.0f}, {1.0f, 2.0f, 0.0f}},   // world kept: local recomputed
        {false, {1.0f, 2.0f, 0.0f}, {6.0f, 2.0f, 0.0f}},  // local kept: world moves with the parent
    };
    // World kept: (1, 2) less (10, 0) is (-9, 2), turned back by 90 degrees (2, 9), halved (1,
    // 4.5). Local kept: (1, 2) doubled is (2, 4), turned (-4, 2), moved by 10 (6, 2).
    for (const Case& c : cases) {
        SCOPED_TRACE(c.worldPositionStays ? "keep world" : "keep local");
        // The holder keeps its default placement, so the node's local and world positions are
        // equal before the move.
        Node& holder = scene().createRoot("Holder");
        Node& node = holder.createChild("Node");
        node.transform().setLocalPosition({1.0f, 2.0f, 0.0f});
        node.transform().setLocalScale({3.0f, 3.0f, 3.0f});
        Node& target = scene().createRoot("Target");
        // Takes index 0, so that index 1 below proves the moved node was appended.
        target.createChild("Existing");
        target.transform().setLocalPosition({10.0f, 0.0f, 0.0f});
        target.transform().setLocalRotation(Quat::fromEuler({0.0f, 0.0f, 90.0f}));
        target.transform().setLocalScale({2.0f, 2.0f, 2.0f});

        ASSERT_TRUE(node.setParent(&target, c.worldPositionStays));
        EXPECT_EQ(node.parent(), &target);
        EXPECT_EQ(node.siblingIndex(), 1u);  // appended last
        EXPECT_EQ(holder.childCount(), 0u);
        expectNear(node.transform().localPosition(), c.expectedLocal);
        expectNear(node.transform().position(), c.expectedWorld);
        // With the world kept, the scale of 3 survives the parent's 2; with the local values kept,
        // the two multiply to 6.
        expectNear(node.transform().lossyScale(), c.worldPositionStays ? Vec3{3, 3, 3} : Vec3{6, 6, 6});
    }
}

TEST_F(NodeTest, ReparentRefusesCyclesAndUnderInactiveParentDisables) {
    Node& root = scene().createRoot("Root");
    Node& child = root.createChild("Child");
    // A refused move returns false and leaves the tree as it was, which the check of the child's
    // parent confirms.
    EXPECT_FALSE(root.setParent(&child, false));
    EXPECT_FALSE(root.setParent(&root, false));
    EXPECT_EQ(child.parent(), &root);
    EXPECT_TRUE(platform().log().contains("cannot go under itself or its own child"));

    Node& closed = scene().createRoot("Closed");
    closed.setActive(false);
    child.addComponent<EventRecorder>(journal, "c");
    ASSERT_TRUE(child.setParent(&closed, false));
    ASSERT_TRUE(child.setParent(nullptr, false));  // back to a root of its scene
    // The add gives the first two entries, the move under the inactive node onDisable, and the
    // move back to a root onEnable. There is no second awake, and no start because no frame runs.
    EXPECT_THAT(journal, ElementsAre("c.awake", "c.onEnable", "c.onDisable", "c.onEnable"));
    EXPECT_EQ(&child.scene(), &scene());
    EXPECT_EQ(scene().root(scene().rootCount() - 1).name(), "Child");
}

// Points at another node; instantiate must aim it at the copy when that node is copied too.
class Pointer : public Cloneable<Pointer> {
public:
    Ref<Node> target;
    // Stays empty until awake runs, which lets the test see that a template's component never
    // woke.
    std::string seenInAwake;

protected:
    // Yields "sibling" only if the parent has a child named "Sibling" that already carries its
    // Pointer. So a copy must have its nodes and components complete before the first awake.
    void awake() override {
        // Siblings already exist when a copy wakes up.
        Node* sibling = node().parent() ? node().parent()->find("Sibling") : nullptr;
        seenInAwake = sibling && sibling->getComponent<Pointer>() ? "sibling" : "alone";
    }
    // The remap gives the copy for a node inside the copied tree and returns a reference to any
    // other node unchanged.
    void remapReferences(const RefRemap& remap) override { target = remap(target); }
};

class Fixed : public Component {};  // cannot be copied

TEST_F(NodeTest, InstantiateCopiesTreeAndRemapsInnerReferences) {
    Node& outside = scene().createRoot("Outside");
    Node& tmpl = platform().scenes().createTemplate("Enemy");
    Node& body = tmpl.createChild("Body");
    Node& sibling = tmpl.createChild("Sibling");
    body.transform().setLocalPosition({1.0f, 0.0f, 0.0f});
    Pointer& inner = body.addComponent<Pointer>();
    // One reference points inside the template and the next one outside it, to cover both results
    // of the remap.
    inner.target = Ref<Node>(sibling);
    sibling.addComponent<Pointer>().target = Ref<Node>(outside);
    // Fixed does not derive from Cloneable, so the copy lacks it and the log says so, while the
    // rest of the tree is still copied.
    sibling.addComponent<Fixed>();
    tmpl.addComponent<EventRecorder>(journal, "root");
    EXPECT_TRUE(journal.empty());  // the template store runs no hooks
    EXPECT_EQ(inner.seenInAwake, "");

    Node& parent = scene().createRoot("Parent");
    // No frame is advanced after this, so the awake results checked below must come from
    // instantiate() itself.
    Node& copy = platform().scenes().instantiate(tmpl, &parent);
    EXPECT_EQ(copy.name(), "Enemy");
    EXPECT_EQ(copy.parent(), &parent);
    EXPECT_NE(copy.instanceId(), tmpl.instanceId());
    ASSERT_EQ(copy.childCount(), 2u);
    Node* copiedBody = copy.find("Body");
    Node* copiedSibling = copy.find("Sibling");
    ASSERT_TRUE(copiedBody && copiedSibling);
    expectNear(copiedBody->transform().localPosition(), {1.0f, 0.0f, 0.0f});
    EXPECT_EQ(copiedBody->getComponent<Pointer>()->target.get(), copiedSibling);  // inner: remapped
    EXPECT_EQ(copiedSibling->getComponent<Pointer>()->target.get(), &outside);    // outer: kept
    EXPECT_EQ(copiedBody->getComponent<Pointer>()->seenInAwake, "sibling");
    EXPECT_EQ(copiedSibling->getComponent<Fixed>(), nullptr);
    EXPECT_TRUE(platform().log().contains("cannot be copied"));
    EXPECT_THAT(journal, ElementsAre("root.awake", "root.onEnable"));
    // The remap must write to the copy's reference alone; the template has to stay usable for
    // further copies.
    EXPECT_EQ(inner.target.get(), &sibling);  // the template is untouched
}

TEST_F(NodeTest, InstantiateKeepsTheTemplatesActiveFlag) {
    struct Case {
        bool templateActive;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {true, {"t.awake", "t.onEnable"}},
        {false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.templateActive);
        journal.clear();
        Node& tmpl = platform().scenes().createTemplate("Window");
        tmpl.setActive(c.templateActive);
        tmpl.addComponent<EventRecorder>(journal, "t");
        // A null parent makes the copy a root of the active scene. A copy of an inactive template
        // stays inactive and, like a component added to an inactive node, runs no hooks.
        Node& copy = platform().scenes().instantiate(tmpl, nullptr);
        EXPECT_EQ(copy.activeSelf(), c.templateActive);
        EXPECT_EQ(copy.parent(), nullptr);
        EXPECT_EQ(&copy.scene(), &scene());
        EXPECT_EQ(journal, c.expected);
    }
}

TEST_F(NodeTest, InstantiateCanKeepTheWorldPlacement) {
    Node& holder = scene().createRoot("Holder");
    holder.transform().setLocalPosition({5.0f, 0.0f, 0.0f});
    Node& original = holder.createChild("Original");
    original.transform().setLocalPosition({1.0f, 1.0f, 0.0f});
    Node& parent = scene().createRoot("Parent");
    parent.transform().setLocalPosition({-2.0f, 0.0f, 0.0f});

    // The source is a live node this time, not a template. Its world position is 5 + 1 = 6 along
    // x, so under a parent at -2 the copy keeps 6, for which its local x has to be 8.
    Node& kept = platform().scenes().instantiate(original, &parent, true);
    expectNear(kept.transform().position(), {6.0f, 1.0f, 0.0f});
    // Here the local (1, 1, 0) is carried over instead, so the copy moves along with its new
    // parent.
    Node& local = platform().scenes().instantiate(original, &parent, false);
    expectNear(local.transform().localPosition(), {1.0f, 1.0f, 0.0f});
}

}  // namespace node_test
}  // namespace m3::plat
