/*
 * Checks the order in which UI graphics and world renderers are drawn and the front-to-back order
 * in which a raycast hits the graphics. The fixture turns draw entries and hit nodes into names,
 * so a test can build a small scene and compare lists of names. A canvas that overrides sorting
 * draws with its children as a unit of its own, and world renderers are placed around such units
 * by sorting order. Further tests cover masks that clip hits and drawing, groups and flags that
 * keep graphics from being hit, and a kept list that is rebuilt without new heap blocks.
 */
#include "platform/ui/DrawList.h"

#include "platform/scene/Renderer.h"
#include "platform/testkit/HeapCount.h"
#include "platform/tests/UiFixture.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/DrawListStorage.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Mask.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace m3::plat {
namespace draw_list_test {

using ::testing::ElementsAre;

class DrawListTest : public test::UiFixture {
protected:
    std::vector<std::string> drawNames() {
        std::vector<std::string> names;
        for (const DrawEntry& e : buildDrawList(platform())) {
            names.push_back(e.graphic ? e.graphic->node().name() : e.renderer->node().name());
        }
        return names;
    }
    std::vector<std::string> hitNames(Vec2 screen) {
        std::vector<std::string> names;
        for (Node* n : platform().ui().eventSystem().raycastAll(screen)) names.push_back(n->name());
        return names;
    }
    Node& world(const std::string& name, int order, float z = 0.0f) {
        Node& n = scene().createRoot(name);
        n.transform().setLocalPosition({0, 0, z});
        n.addComponent<SpriteRenderer>().setSortingOrder(order);
        return n;
    }
};

TEST_F(DrawListTest, OverrideCanvasesAndWorldRenderersInterleaveByOrder) {
    rootCanvas->setSortingOrder(0);
    imageBox(*root, "Bg", {}, {100, 100});
    Node& popup = imageBox(*root, "Popup", {}, {100, 100});
    Canvas& pc = popup.addComponent<Canvas>();
    pc.setOverrideSorting(true);
    pc.setSortingOrder(900);
    imageBox(popup, "PopupChild", {}, {50, 50});
    Node& nested = imageBox(*root, "Nested", {}, {100, 100});
    nested.addComponent<Canvas>();  // no override: stays in the root canvas's unit
    world("Board", -200);
    world("Effect", 905);
    world("Same0Far", 0, 5.0f);
    // Popup comes before Nested in the hierarchy but draws after it, as its unit has order 900
    // against 0. PopupChild goes with it, ahead of Effect at 905. At the shared order 0 the world
    // renderer draws before the canvas.
    EXPECT_THAT(drawNames(),
                ElementsAre("Board", "Same0Far", "Bg", "Nested", "Popup", "PopupChild", "Effect"));
}

// The entries of a busy frame move from one unit to another (pieces leave the board, effects
// come): a kept list rebuilt no larger than before draws them in place and takes nothing more.
TEST_F(DrawListTest, AKeptListRebuiltWithItsEntriesInOtherUnitsTakesNothingFromTheHeap) {
    const bool counting = test::HeapCount::available();
    auto overlay = [&](const char* name, int order) -> Node& {
        Node& n = imageBox(*root, name, {}, {100, 100});
        Canvas& c = n.addComponent<Canvas>();
        c.setOverrideSorting(true);
        c.setSortingOrder(order);
        return n;
    };
    Node& front = overlay("Front", 20);
    Node& back = overlay("Back", 10);
    // 12 of the 24 images are shown at a time, so a build has 14 entries with the two overlays,
    // whichever unit the images are in.
    constexpr int kEach = 12;
    std::vector<Node*> inFront;
    std::vector<Node*> inBack;
    for (int i = 0; i < kEach; ++i) {
        inFront.push_back(&imageBox(front, "F" + std::to_string(i), {}, {10, 10}));
        inBack.push_back(&imageBox(back, "B" + std::to_string(i), {}, {10, 10}));
    }
    KeptDrawList list(platform());
    std::vector<std::string> names;
    // Room for the 14 names up front: clear() keeps it, so filling names inside the measured build
    // does not grow the vector.
    names.reserve(64);
    auto build = [&] {
        std::vector<DrawEntry> built = list.build();
        names.clear();
        for (const DrawEntry& e : built) names.push_back(e.graphic->node().name());
        recycleDrawList(std::move(built));
    };
    // shown of the front's images and the others of the back's.
    auto show = [&](int shown) {
        for (int i = 0; i < kEach; ++i) {
            inFront[static_cast<std::size_t>(i)]->setActive(i < shown);
            inBack[static_cast<std::size_t>(i)]->setActive(i >= shown);
        }
    };
    // This first build is not measured: it lets the list take the room that later builds have to
    // manage with.
    show(kEach);
    build();
    for (const int shown : {0, 5, kEach, 1}) {
        SCOPED_TRACE(std::to_string(shown) + " in front");
        show(shown);
        // Read after show(), so what switching nodes costs is left out.
        const std::int64_t before = test::HeapCount::now();
        build();
        if (counting) {
            EXPECT_EQ(test::HeapCount::now() - before, 0);
        }
        // With 5 shown: Back, B5 to B11, Front, F0 to F4. Back's order 10 draws before Front's 20.
        std::vector<std::string> expected{"Back"};
        for (int i = shown; i < kEach; ++i) expected.push_back("B" + std::to_string(i));
        expected.push_back("Front");
        for (int i = 0; i < shown; ++i) expected.push_back("F" + std::to_string(i));
        EXPECT_EQ(names, expected);
    }
    // A list a little longer at each build (a board filling up) asks the heap now and then, as a
    // growing vector does, not at every build.
    constexpr int kMore = 48;
    std::vector<Node*> more;
    for (int i = 0; i < kMore; ++i) {
        more.push_back(&imageBox(back, "M" + std::to_string(i), {}, {10, 10}));
        more.back()->setActive(false);
    }
    // The last build gives 2 + 12 + 48 = 62 names, within the 80 reserved, so growth of names adds
    // nothing to taken.
    names.reserve(kMore + 32);
    std::int64_t taken = 0;
    for (Node* n : more) {
        n->setActive(true);
        const std::int64_t before = test::HeapCount::now();
        build();
        taken += test::HeapCount::now() - before;
    }
    EXPECT_EQ(names.size(), static_cast<std::size_t>(2 + kEach + kMore));
    if (counting) {
        // The sum over 48 builds must stay below 24, so one allocation per build would fail.
        EXPECT_LT(taken, kMore / 2);
    }
}

TEST_F(DrawListTest, EqualOrdersGoToLargerFudgeThenCreationOrder) {
    // A larger fudge draws earlier, so P3 comes first; P1 and P1b tie at 1 and keep the order they
    // were made in.
    for (auto [name, fudge] : {std::pair{"P1", 1.0f}, std::pair{"P3", 3.0f}, std::pair{"P1b", 1.0f}}) {
        Node& n = scene().createRoot(name);
        auto& r = n.addComponent<ParticleSystemRenderer>();
        r.setSortingOrder(10);
        r.setSortingFudge(fudge);
    }
    EXPECT_THAT(drawNames(), ElementsAre("P3", "P1", "P1b"));
}

TEST_F(DrawListTest, RaycastReturnsAllHitsFrontToBackSkippingMaskedGroupedAndInactive) {
    imageBox(*root, "Back", {}, {400, 400});
    Node& front = imageBox(*root, "Front", {}, {200, 200});
    imageBox(front, "FrontChild", {}, {100, 100});
    const Vec2 centre = screenOf({0, 0});
    EXPECT_THAT(hitNames(centre), ElementsAre("FrontChild", "Front", "Back"));

    // Outside the mask's rect the child under it is not hit, though its own rect covers the point.
    Node& masked = imageBox(*root, "Masked", {150, 0}, {20, 20});
    masked.addComponent<RectMask2D>();
    imageBox(masked, "Big", {}, {300, 300});
    // Back reaches 200 from the centre and Front 100, so at y 120 Front is out of the way.
    EXPECT_THAT(hitNames(screenOf({0, 120})), ElementsAre("Back"));
    // Here the point is inside the 20 by 20 mask, so Big is hit, but outside Front, which ends at
    // x 100.
    EXPECT_THAT(hitNames(screenOf({150, 0})), ElementsAre("Big", "Masked", "Back"));

    // The group covers FrontChild too, unlike the raycast target flag below, which takes out just
    // its own graphic.
    front.addComponent<CanvasGroup>().setBlocksRaycasts(false);
    EXPECT_THAT(hitNames(centre), ElementsAre("Back"));
    front.getComponent<CanvasGroup>()->setBlocksRaycasts(true);
    front.setActive(false);
    EXPECT_THAT(hitNames(centre), ElementsAre("Back"));
    front.setActive(true);
    front.getComponent<Image>()->setRaycastTarget(false);
    EXPECT_THAT(hitNames(centre), ElementsAre("FrontChild", "Back"));
}

TEST_F(DrawListTest, OverrideCanvasOnTopIsHitFirstAndNeedsItsOwnRaycaster) {
    Node& top = imageBox(*root, "Top", {}, {100, 100});
    // Made after Top, so within one unit it lies in front; Top leads while its own canvas sorts
    // apart and has a raycaster.
    imageBox(*root, "Later", {}, {100, 100});
    Canvas& c = top.addComponent<Canvas>();
    c.setOverrideSorting(true);
    c.setSortingOrder(5);
    EXPECT_THAT(hitNames(screenOf({0, 0})), ElementsAre("Later"));  // its canvas has no raycaster
    top.addComponent<GraphicRaycaster>();
    EXPECT_THAT(hitNames(screenOf({0, 0})), ElementsAre("Top", "Later"));
    c.setEnabled(false);  // a disabled canvas: drawn and hit as part of the root
    EXPECT_THAT(hitNames(screenOf({0, 0})), ElementsAre("Later", "Top"));
}

TEST_F(DrawListTest, NestedMasksIntersectTheirClips) {
    Node& outer = imageBox(*root, "Outer", {}, {200, 200});
    outer.addComponent<Mask>();
    Node& inner = imageBox(outer, "Inner", {100, 0}, {200, 200});
    inner.addComponent<RectMask2D>();
    imageBox(inner, "Leaf", {}, {500, 500});
    for (const DrawEntry& e : buildDrawList(platform())) {
        if (e.graphic->node().name() != "Leaf") continue;
        ASSERT_TRUE(e.clip.has_value());
        // Outer spans x 440 to 640 and Inner 540 to 740, both y 860 to 1060; the overlap starts at
        // 540, 860 and is 100 wide and 200 high.
        EXPECT_EQ(*e.clip, (Rect{540.0f, 860.0f, 100.0f, 200.0f}));
    }
}

}  // namespace draw_list_test
}  // namespace m3::plat
