/*
 * Places box colliders in the active scene of a headless platform and asks Physics which of them
 * an axis-aligned query box meets. The fixture's collider() builds a node with one box, and hits()
 * turns the query result into node names, so a comparison checks both the set and its order. One
 * box is then scaled, shifted, switched off and on and finally destroyed, with a query after each
 * change.
 */
#include "platform/scene/Physics.h"

#include "platform/HeadlessRunner.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace m3::plat {
namespace physics_test {

class PhysicsTest : public ::testing::Test {
protected:
    Physics& physics() { return runner.platform().scenes().physics(); }
    // Leaves the box at its default size, which the tests take as 1 on each side: a box at x 1.0
    // begins at 0.5.
    BoxCollider& collider(const std::string& name, Vec3 position, int layer = 0) {
        Node& n = runner.platform().scenes().activeScene().createRoot(name);
        n.transform().setPosition(position);
        BoxCollider& c = n.addComponent<BoxCollider>();
        c.setLayer(layer);
        return c;
    }
    std::vector<std::string> hits(Vec3 center, Vec3 half, std::uint32_t mask = Physics::kAllLayers) {
        std::vector<std::string> names;
        for (BoxCollider* c : physics().overlapBox(center, half, mask)) names.push_back(c->node().name());
        return names;
    }
    HeadlessRunner runner;
};

// The query meets boxes by their world placement and layer, touching included, in the order the
// colliders came; a switched-off, inactive or destroyed collider is not met.
TEST_F(PhysicsTest, TheOverlapQueryMeetsTheCountedBoxesOfItsLayers) {
    collider("A", {0, 0, 0});
    // Spans x from 0.4 to 1.4, so it overlaps a query ending at 0.5. Its layer 3 is matched by the
    // mask bit 1u << 3.
    collider("B", {0.9f, 0, 0}, 3);
    BoxCollider& far = collider("Far", {5, 5, 0});
    collider("Touching", {1.0f, 0, 0});  // its left side at 0.5, the query's right side
    using Names = std::vector<std::string>;
    struct Case {
        const char* name;
        Vec3 center, half;
        std::uint32_t mask;
        Names expected;
    };
    const Case cases[] = {
        {"every layer", {0, 0, 0}, {0.5f, 0.5f, 0.5f}, Physics::kAllLayers, {"A", "B", "Touching"}},
        {"layer 3 only", {0, 0, 0}, {0.5f, 0.5f, 0.5f}, 1u << 3, {"B"}},
        {"no layer", {0, 0, 0}, {0.5f, 0.5f, 0.5f}, 0, {}},
        {"negative extents are sizes", {5, 5, 0}, {-0.1f, -0.1f, -0.1f}, Physics::kAllLayers, {"Far"}},
        {"nothing there", {-5, 0, 0}, {0.4f, 0.4f, 0.4f}, Physics::kAllLayers, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(hits(c.center, c.half, c.mask), c.expected);
    }
    // Scale and offset place the box.
    far.node().transform().setLocalScale({4, 4, 1});
    far.setCenter({0.5f, 0, 0});  // world centre x 5 + 0.5 x 4 = 7, half width 2
    // The box now spans x from 5 to 9. A query around 9.0 touches its right side, while one around
    // 4.9 ends at 4.91 and stops short of the left side.
    EXPECT_EQ(hits({9.0f, 5, 0}, {0.01f, 0.01f, 0.01f}), Names{"Far"});
    EXPECT_EQ(hits({4.9f, 5, 0}, {0.01f, 0.01f, 0.01f}), Names{});
    far.setEnabled(false);
    EXPECT_EQ(hits({7, 5, 0}, {1, 1, 1}), Names{});
    // Enabled again before the node is switched off, so that the next miss can come only from the
    // inactive node.
    far.setEnabled(true);
    far.node().setActive(false);
    EXPECT_EQ(hits({7, 5, 0}, {1, 1, 1}), Names{});
    far.node().setActive(true);
    EXPECT_EQ(hits({7, 5, 0}, {1, 1, 1}), Names{"Far"});
    const std::size_t before = physics().colliderCount();
    far.node().destroy();
    // Destruction is checked after a frame has run, and the count must drop by exactly one.
    runner.advance(1);
    EXPECT_EQ(physics().colliderCount(), before - 1);
    EXPECT_EQ(hits({7, 5, 0}, {1, 1, 1}), Names{});
}

}  // namespace physics_test
}  // namespace m3::plat
