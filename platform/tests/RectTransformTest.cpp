/*
 * Checks canvas rectangles against numbers worked out by hand: how anchors, pivot, offsets and
 * size delta give a size and a place under the parent, how the scaler turns a screen size into
 * canvas units, and how nodes order and search their children. rect() gives the size on demand,
 * while syncPlacement() writes the place into the node's transform, so tests that read the local
 * position call it first. Chain sets up a child whose rect is already cached, so that a change
 * higher up has to reach a value computed earlier.
 */
#include "platform/ui/RectTransform.h"

#include "platform/tests/UiFixture.h"
#include "platform/ui/CanvasScaler.h"

#include <gtest/gtest.h>

#include <functional>

namespace m3::plat {
namespace rect_transform_test {

class RectTransformTest : public test::UiFixture {};

// The size is the anchor span times the parent's size, plus the size delta. The place is the
// anchor point plus the anchored position, measured from the parent's pivot.
TEST_F(RectTransformTest, AnchorsAndOffsetsFollowParentsOfSeveralSizes) {
    struct Case {
        Vec2 parentSize;
        Vec2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
        Rect expectRect;      // own space
        Vec2 expectLocalPos;  // pivot in the parent's space
    };
    // In the third row the anchor is the corner (-200, -150) of a centred 400 x 300 parent, so
    // (10, 20) from it gives (-190, -130). In the last row the anchors span only the width: 300 -
    // 100 = 200 wide and 0 + 40 = 40 high, and the rect starts at minus half of each because the
    // pivot is central.
    const Case cases[] = {
        {{200, 100}, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {-100, -50, 200, 100}, {0, 0}},
        {{400, 300}, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -10}, {-190, -145, 380, 290}, {0, 0}},
        {{400, 300}, {0, 0}, {0, 0}, {0, 0}, {10, 20}, {50, 60}, {0, 0, 50, 60}, {-190, -130}},
        {{400, 300}, {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {50, 60}, {-50, -60, 50, 60}, {195, 145}},
        {{300, 300}, {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 30}, {-100, 40}, {-100, -20, 200, 40}, {0, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.parentSize.x << "x" << c.parentSize.y);
        Node& parent = box(*root, "P", {0, 0}, c.parentSize);
        Node& child = parent.createChild("C");
        RectTransform& rt = child.addComponent<RectTransform>();
        rt.setAnchorMin(c.anchorMin);
        rt.setAnchorMax(c.anchorMax);
        rt.setPivot(c.pivot);
        rt.setAnchoredPosition(c.anchored);
        rt.setSizeDelta(c.sizeDelta);
        EXPECT_EQ(rt.rect(), c.expectRect);
        // rect() needs no placement, but the local position is only compared after this call has
        // written it.
        rt.syncPlacement();
        EXPECT_FLOAT_EQ(child.transform().localPosition().x, c.expectLocalPos.x);
        EXPECT_FLOAT_EQ(child.transform().localPosition().y, c.expectLocalPos.y);
        parent.destroy();
    }
}

TEST_F(RectTransformTest, OffsetsMoveOneEdgeAndKeepTheOther) {
    Node& parent = box(*root, "P", {0, 0}, {400, 400});
    Node& child = parent.createChild("C");
    RectTransform& rt = child.addComponent<RectTransform>();
    rt.setAnchorMin({0, 0});
    rt.setAnchorMax({1, 1});
    rt.setSizeDelta({0, 0});
    // Both offsets are measured from the anchored edges: 400 - 10 - 30 = 360 wide and 400 - 20 -
    // 40 = 340 high. The second setter must not disturb what the first one set.
    rt.setOffsetMin({10, 20});
    rt.setOffsetMax({-30, -40});
    EXPECT_EQ(rt.offsetMin(), (Vec2{10, 20}));
    EXPECT_EQ(rt.offsetMax(), (Vec2{-30, -40}));
    EXPECT_EQ(rt.rect().size(), (Vec2{360, 340}));
}

TEST_F(RectTransformTest, ResizedParentIsSeenAtOnceAndWorldCornersRunBottomLeftClockwise) {
    Node& parent = box(*root, "P", {0, 0}, {200, 200});
    Node& child = parent.createChild("C");
    RectTransform& rt = child.addComponent<RectTransform>();
    rt.setAnchorMin({0, 0});
    rt.setAnchorMax({1, 1});
    rt.setSizeDelta({0, 0});
    // The child is not touched after this; its corners must come from the parent's new size, 400 x
    // 100 units, which is 4 x 1 in world units.
    parent.getComponent<RectTransform>()->setSizeDelta({400, 100});
    const auto c = rt.worldCorners();
    // The screen canvas is 0.01 world units per canvas unit, centred at the origin.
    EXPECT_NEAR(c[0].x, -2.0f, 1e-5f);
    EXPECT_NEAR(c[0].y, -0.5f, 1e-5f);
    EXPECT_NEAR(c[1].y, 0.5f, 1e-5f);
    EXPECT_NEAR(c[2].x, 2.0f, 1e-5f);
    EXPECT_NEAR(c[3].y, -0.5f, 1e-5f);
}

TEST_F(RectTransformTest, SiblingOrderAndComponentLookupsUpAndDown) {
    Node& a = box(*root, "A", {}, {10, 10});
    Node& b = box(*root, "B", {}, {10, 10});
    Node& c = box(*root, "C", {}, {10, 10});
    // The order goes from A, B, C to C, A, B. The index 99 below is past the end and means last,
    // which leaves C, B, A.
    c.setAsFirstSibling();
    EXPECT_EQ(&root->child(0), &c);
    a.setSiblingIndex(99);
    EXPECT_EQ(&root->child(2), &a);
    EXPECT_EQ(b.siblingIndex(), 1u);
    Node& deep = box(b, "Deep", {}, {10, 10});
    Image& img = deep.addComponent<Image>();
    EXPECT_EQ(root->getComponentInChildren<Image>(), &img);
    EXPECT_EQ(deep.getComponentInParent<Canvas>(), rootCanvas);
    // An inactive node is left out of the downward search unless the caller passes true.
    deep.setActive(false);
    EXPECT_EQ(root->getComponentInChildren<Image>(), nullptr);
    EXPECT_EQ(root->getComponentInChildren<Image>(true), &img);
}

TEST_F(RectTransformTest, ScalerFactorIsTheLogLerpOfWidthAndHeightRatios) {
    struct Case {
        int w, h;
        float match;
        float expect;
    };
    // The rows imply a reference of 1080 x 1920. Match 0 takes the width ratio and match 1 the
    // height ratio: 2340 / 1920 = 1.21875. In the last row the ratios are 2 and 1, and halfway
    // between their logarithms is the square root of 2, not 1.5.
    const Case cases[] = {{1080, 1920, 0.0f, 1.0f},
                          {540, 960, 0.5f, 0.5f},
                          {1080, 2340, 0.0f, 1.0f},
                          {1080, 2340, 1.0f, 1.21875f},
                          {2160, 1920, 0.5f, 1.41421356f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " match " << c.match);
        ASSERT_TRUE(platform().app().setScreenSize(c.w, c.h));
        // The root is shared by all rows, so the scaler added in the first one is used again.
        CanvasScaler& s = root->getComponent<CanvasScaler>() ? *root->getComponent<CanvasScaler>()
                                                             : root->addComponent<CanvasScaler>();
        s.setMatchWidthOrHeight(c.match);
        s.apply();
        EXPECT_NEAR(rootCanvas->scaleFactor(), c.expect, 1e-5f);
        // The canvas height in its own units is the screen height divided by the factor.
        EXPECT_NEAR(root->getComponent<RectTransform>()->rect().height, c.h / c.expect, 1e-2f);
    }
}

// A parent P (400 x 300) under a grandparent G (500 x 500) on the screen canvas, and C stretched
// over P; C's rect is asked for once (so it is cached) before the change.
struct Chain : test::UiFixture {
    // W stands apart from the chain as the other parent for the case that moves C.
    Chain() {
        g = &box(*root, "G", {}, {500, 500});
        p = &box(*g, "P", {}, {400, 300});
        w = &box(*root, "W", {}, {800, 100});
        c = &p->createChild("C");
        RectTransform& rt = c->addComponent<RectTransform>();
        rt.setAnchorMin({0, 0});
        rt.setAnchorMax({1, 1});
        rt.setSizeDelta({0, 0});
        (void)rt.rect();
        rt.syncPlacement();
    }
    // The test base class leaves TestBody pure virtual; this empty one lets a Chain be made as a
    // plain local object.
    void TestBody() override {}
    // Makes a rect fill its parent, so that its size depends on what lies above it.
    static void stretch(Node& n) {
        RectTransform& rt = *n.getComponent<RectTransform>();
        rt.setAnchorMin({0, 0});
        rt.setAnchorMax({1, 1});
        rt.setSizeDelta({0, 0});
    }
    using UiFixture::platform;
    using UiFixture::root;
    using UiFixture::rootCanvas;
    Node* g = nullptr;
    Node* p = nullptr;
    Node* w = nullptr;
    Node* c = nullptr;
};

TEST_F(RectTransformTest, ACachedRectFollowsEveryChangeAboveIt) {
    struct Case {
        const char* what;
        std::function<void(Chain&)> change;
        Vec2 size;      // C's rect after it
        Vec2 localPos;  // C's pivot in P's space, once placed
    };
    const Case cases[] = {
        {"nothing", [](Chain&) {}, {400, 300}, {0, 0}},
        {"the parent resized",
         [](Chain& t) {
             t.p->getComponent<RectTransform>()->setSizeDelta({600, 200});
         },
         {600, 200},
         {0, 0}},
        {"the parent's pivot moved",
         [](Chain& t) {
             // The size stays, but the origin of P's space is now its lower left corner, so C's
             // centre lies at half of 400 x 300.
             t.p->getComponent<RectTransform>()->setPivot({0, 0});
         },
         {400, 300},
         {200, 150}},
        {"the grandparent resized under a stretched parent",
         [](Chain& t) {
             // Stretching P already changes C, so C's rect is read again to cache it before the
             // change under test.
             Chain::stretch(*t.p);
             (void)t.c->getComponent<RectTransform>()->rect();
             t.g->getComponent<RectTransform>()->setSizeDelta({700, 100});
         },
         {700, 100},
         {0, 0}},
        {"moved under another parent", [](Chain& t) { t.c->setParent(t.w, false); }, {800, 100}, {0, 0}},
        {"the parent's rect removed",
         [](Chain& t) { t.p->getComponent<RectTransform>()->destroyImmediate(); },
         {0, 0},
         {0, 0}},
        {"the screen resized over a stretched chain",
         [](Chain& t) {
             Chain::stretch(*t.g);
             Chain::stretch(*t.p);
             (void)t.c->getComponent<RectTransform>()->rect();
             // A failed assertion here leaves only the lambda; the checks in the loop still run.
             ASSERT_TRUE(t.platform().app().setScreenSize(720, 1280));
         },
         {720, 1280},
         {0, 0}},
        {"the canvas scaled over a stretched chain",
         [](Chain& t) {
             Chain::stretch(*t.g);
             Chain::stretch(*t.p);
             (void)t.c->getComponent<RectTransform>()->rect();
             // 1080 x 1920 pixels at two pixels per unit leave 540 x 960 units.
             t.rootCanvas->setScaleFactor(2.0f);
         },
         {540, 960},
         {0, 0}},
        {"the screen canvas turned into a World one over a stretched chain",
         [](Chain& t) {
             Chain::stretch(*t.g);
             Chain::stretch(*t.p);
             (void)t.c->getComponent<RectTransform>()->rect();
             t.rootCanvas->setMode(CanvasMode::World);  // the root is its own 100 x 100 rect now
         },
         {100, 100},
         {0, 0}},
        {"the screen canvas removed over a stretched chain",
         [](Chain& t) {
             Chain::stretch(*t.g);
             Chain::stretch(*t.p);
             (void)t.c->getComponent<RectTransform>()->rect();
             t.rootCanvas->destroyImmediate();
         },
         {100, 100},
         {0, 0}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Some changes destroy components or move nodes, so each case starts from a new chain.
        Chain t;
        k.change(t);
        RectTransform& rt = *t.c->getComponent<RectTransform>();
        EXPECT_EQ(rt.rect().size(), k.size);
        rt.syncPlacement();
        EXPECT_FLOAT_EQ(t.c->transform().localPosition().x, k.localPos.x);
        EXPECT_FLOAT_EQ(t.c->transform().localPosition().y, k.localPos.y);
    }
}

TEST_F(RectTransformTest, APlacementMovedByHandIsPutBackFromTheRect) {
    Node& n = box(*root, "N", {30, 40}, {10, 10});
    RectTransform& rt = *n.getComponent<RectTransform>();
    rt.syncPlacement();
    n.transform().setLocalPosition({500, 500, 7});
    // Nothing about the rect has changed since the last call, yet the position must be written
    // again.
    rt.syncPlacement();
    EXPECT_EQ(n.transform().localPosition(), (Vec3{30, 40, 7}));  // z is the object's own
}

}  // namespace rect_transform_test
}  // namespace m3::plat
