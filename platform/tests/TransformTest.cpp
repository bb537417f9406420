/*
 * Checks that world positions, scales and point conversions of a node follow changes made to the
 * nodes above it. The tests build parent chains in the active scene of a HeadlessRunner, read
 * world values once, change something higher up and read again. The first read matters: without it
 * nothing would have been computed before the change, and a stale value could not show up. One
 * test walks a table of changes on a short chain, the other uses a chain 2000 levels deep.
 */
#include "platform/scene/Transform.h"

#include "platform/HeadlessRunner.h"
#include "platform/scene/Node.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace m3::plat {
namespace transform_test {

// Compares each axis on its own, as rotations and float sums are not exact. Failures are reported
// at these lines, so the caller's SCOPED_TRACE is what names the case.
void expectNear(Vec3 actual, Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// root > a > b > c > d, each one unit right of its parent, so d sits at world (4, 0, 0). The
// world values are read first (filling what is kept), then a node above d changes: every query
// of d must see the change at once.
TEST(TransformTest, AChangeAboveReachesTheKeptWorldValuesOfADeepChild) {
    // The pointers are held while more nodes are created and c gets a new parent, so the test
    // relies on nodes keeping their addresses.
    struct Chain {
        Node* root;
        Node* a;
        Node* b;
        Node* c;
        Node* d;
    };
    struct Case {
        const char* what;
        std::function<void(Chain&)> change;
        Vec3 d;         // d's world position after
        Vec3 dInB;      // d's position in b's space
        Vec3 dScale;    // d's world scale
        Vec3 rightOfD;  // where d's (1, 0, 0) lands
    };
    const Case cases[] = {
        {"root moved",
         [](Chain& k) {
             k.root->transform().setLocalPosition({10, 0, 0});
         },
         {14, 0, 0},
         {2, 0, 0},
         {1, 1, 1},
         {15, 0, 0}},
        {"grandparent turned a quarter",
         [](Chain& k) {
             // b stays at (2, 0, 0) and its x axis now points along world y, so c lands at (2, 1,
             // 0) and d at (2, 2, 0). Seen from b nothing moved.
             k.b->transform().setLocalRotation(Quat::fromEuler({0, 0, 90}));
         },
         {2, 2, 0},
         {2, 0, 0},
         {1, 1, 1},
         {2, 3, 0}},
        {"great-grandparent scaled",
         [](Chain& k) {
             // a stays at x = 1, but the steps below it double: b is at 3, c at 5, d at 7. In b's
             // space the distance is (7 - 3) / 2 = 2.
             k.a->transform().setLocalScale({2, 2, 2});
         },
         {7, 0, 0},
         {2, 0, 0},
         {2, 2, 2},
         {9, 0, 0}},
        {"parent moved to the root keeping its local values",
         [](Chain& k) { k.c->setParent(k.root, false); },
         {2, 0, 0},
         {0, 0, 0},
         {1, 1, 1},
         {3, 0, 0}},
        {"parent moved to the root keeping its world values",
         [](Chain& k) { k.c->setParent(k.root, true); },
         {4, 0, 0},
         {2, 0, 0},
         {1, 1, 1},
         {5, 0, 0}},
        {"grandparent placed in world space",
         [](Chain& k) {
             k.b->transform().setPosition({0, 5, 0});
         },
         {2, 5, 0},
         {2, 0, 0},
         {1, 1, 1},
         {3, 5, 0}},
        {"two changes before one query",
         [](Chain& k) {
             // Both changes must count: b is at (2, 1, 0), c at (2, 2, 0) and d at (3, 2, 0).
             k.root->transform().setLocalPosition({0, 1, 0});
             k.c->transform().setLocalPosition({0, 1, 0});
         },
         {3, 2, 0},
         {1, 1, 0},
         {1, 1, 1},
         {4, 2, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HeadlessRunner runner;
        Scene& scene = runner.platform().scenes().activeScene();
        Chain k{};
        k.root = &scene.createRoot("root");
        k.a = &k.root->createChild("a");
        k.b = &k.a->createChild("b");
        k.c = &k.b->createChild("c");
        k.d = &k.c->createChild("d");
        for (Node* n : {k.a, k.b, k.c, k.d}) n->transform().setLocalPosition({1, 0, 0});
        expectNear(k.d->transform().position(), {4, 0, 0});
        // b's inverse is read here too, because dInB goes through it after the change.
        expectNear(k.b->transform().inverseTransformPoint({4, 0, 0}), {2, 0, 0});
        expectNear(k.d->transform().lossyScale(), {1, 1, 1});
        c.change(k);
        expectNear(k.d->transform().position(), c.d);
        expectNear(k.b->transform().inverseTransformPoint(k.d->transform().position()), c.dInB);
        expectNear(k.d->transform().lossyScale(), c.dScale);
        expectNear(k.d->transform().transformPoint({1, 0, 0}), c.rightOfD);
        // Converting back must give the starting point; this works because no case scales by zero.
        expectNear(k.d->transform().inverseTransformPoint(c.rightOfD), {1, 0, 0});
    }
}

// A long chain: one query after the root moves brings every level up to date in one pass.
TEST(TransformTest, ALongChainFollowsItsRoot) {
    HeadlessRunner runner;
    Node& root = runner.platform().scenes().activeScene().createRoot("root");
    Node* deepest = &root;
    for (int i = 0; i < 2000; ++i) {
        deepest = &deepest->createChild("n");
        // 0.5 is exact in binary, so 2000 additions reach 1000 without rounding drift.
        deepest->transform().setLocalPosition({0, 0.5f, 0});
    }
    expectNear(deepest->transform().position(), {0, 1000, 0});
    root.transform().setLocalPosition({7, 0, 0});
    root.transform().setLocalScale({1, 2, 1});
    expectNear(deepest->transform().position(), {7, 2000, 0});
    // Undoes the move, then the scale: y is (0 - 2000) / 2 = -1000.
    expectNear(deepest->transform().inverseTransformPoint({7, 0, 0}), {0, -1000, 0});
    // A node near the top must be current as well after the deep query: 0.5 * 2 = 1 in y.
    expectNear(root.child(0).transform().position(), {7, 1, 0});
}

}  // namespace transform_test
}  // namespace m3::plat
