#include "platform/ui/RectTransform.h"

#include "platform/tests/UiFixture.h"
#include "platform/ui/CanvasScaler.h"

#include <gtest/gtest.h>

namespace m3::plat {
namespace {

class RectTransformTest : public test::UiFixture {};

TEST_F(RectTransformTest, AnchorsAndOffsetsFollowParentsOfSeveralSizes) {
    struct Case {
        Vec2 parentSize;
        Vec2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
        Rect expectRect;      // own space
        Vec2 expectLocalPos;  // pivot in the parent's space
    };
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
    c.setAsFirstSibling();
    EXPECT_EQ(&root->child(0), &c);
    a.setSiblingIndex(99);
    EXPECT_EQ(&root->child(2), &a);
    EXPECT_EQ(b.siblingIndex(), 1u);
    Node& deep = box(b, "Deep", {}, {10, 10});
    Image& img = deep.addComponent<Image>();
    EXPECT_EQ(root->getComponentInChildren<Image>(), &img);
    EXPECT_EQ(deep.getComponentInParent<Canvas>(), rootCanvas);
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
    const Case cases[] = {{1080, 1920, 0.0f, 1.0f},
                          {540, 960, 0.5f, 0.5f},
                          {1080, 2340, 0.0f, 1.0f},
                          {1080, 2340, 1.0f, 1.21875f},
                          {2160, 1920, 0.5f, 1.41421356f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " match " << c.match);
        ASSERT_TRUE(platform().app().setScreenSize(c.w, c.h));
        CanvasScaler& s = root->getComponent<CanvasScaler>() ? *root->getComponent<CanvasScaler>()
                                                             : root->addComponent<CanvasScaler>();
        s.setMatchWidthOrHeight(c.match);
        s.apply();
        EXPECT_NEAR(rootCanvas->scaleFactor(), c.expect, 1e-5f);
        EXPECT_NEAR(root->getComponent<RectTransform>()->rect().height, c.h / c.expect, 1e-2f);
    }
}

}  // namespace
}  // namespace m3::plat
