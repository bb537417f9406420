/*
 * Drives a scroll view, a slider and scrollbars through simulated drags and taps, then checks
 * positions, values and notifications. The scroll tests start from one shared setup, a 400 px view
 * over 1000 px of content, so 600 px are hidden and the expected numbers derive from that. Input
 * goes through the runner, and the tests that tap advance a few frames before they read the
 * result. Steps within a test build on each other: each drag starts where the last one left the
 * content.
 */
#include "platform/ui/ScrollRect.h"

#include "platform/testkit/UiTestKit.h"
#include "platform/tests/UiFixture.h"
#include "platform/ui/Slider.h"

#include <gtest/gtest.h>

#include <cmath>

namespace m3::plat {
namespace scroll_rect_test {

class ScrollRectTest : public test::UiFixture {
protected:
    // The node must be called "View", since the drags find it by the path RootCanvas/View. Inertia
    // is off so that the content does not coast on after a drag, which would upset the exact
    // distances expected.
    ScrollRect& list(MovementType movement) {
        Node& view = imageBox(*root, "View", {}, {400, 400});
        ScrollRect& scroll = view.addComponent<ScrollRect>();
        scroll.horizontal = false;
        scroll.movementType = movement;
        scroll.inertia = false;
        Node& content = box(view, "Content", {}, {400, 1000});
        RectTransform& rt = *content.getComponent<RectTransform>();
        // With anchors and pivot at the top centre, y = 0 puts the content's top edge on the
        // view's, and scrolling down raises y to at most 1000 - 400 = 600.
        rt.setAnchorMin({0.5f, 1.0f});
        rt.setAnchorMax({0.5f, 1.0f});
        rt.setPivot({0.5f, 1.0f});
        scroll.setContent(&rt);
        return scroll;
    }
};

TEST_F(ScrollRectTest, DragMovesTheContentAndClampedStopsAtTheEdges) {
    ScrollRect& scroll = list(MovementType::Clamped);
    RectTransform& content = *scroll.content();
    // Ten steps of 20 px: the drag begins at the first step, so the content follows the other nine.
    ASSERT_TRUE(UiTestKit::drag(runner, "RootCanvas/View", {0, 200}, 10));
    EXPECT_NEAR(content.anchoredPosition().y, 180.0f, 0.5f);
    EXPECT_NEAR(scroll.normalizedPosition().y, 1.0f - 180.0f / 600.0f, 1e-3f);
    // Nine counted steps of 40 px would take y from 180 to -180, so the clamp has to hold it at 0.
    ASSERT_TRUE(UiTestKit::drag(runner, "RootCanvas/View", {0, -400}, 10));
    EXPECT_NEAR(content.anchoredPosition().y, 0.0f, 0.5f);  // the top edge stays at the view's top
    ASSERT_TRUE(UiTestKit::drag(runner, "RootCanvas/View", {0, 2000}, 10));
    EXPECT_NEAR(content.anchoredPosition().y, 600.0f, 0.5f);  // the bottom edge stays at the view's bottom
    EXPECT_EQ(content.anchoredPosition().x, 0.0f);            // not horizontal
}

TEST_F(ScrollRectTest, ElasticSpringsBackAfterTheDrag) {
    ScrollRect& scroll = list(MovementType::Elastic);
    ASSERT_TRUE(UiTestKit::drag(runner, "RootCanvas/View", {0, -200}, 10));
    EXPECT_LT(scroll.content()->anchoredPosition().y, -1.0f);  // pulled past the top
    // With inertia off, only the elastic pull can bring the content back in these frames.
    runner.advance(60);
    EXPECT_NEAR(scroll.content()->anchoredPosition().y, 0.0f, 0.5f);
}

TEST_F(ScrollRectTest, SliderTakesThePressedValueAndNotifiesOnlyOnChange) {
    Node& n = imageBox(*root, "Sld", {}, {400, 40});
    Slider& slider = n.addComponent<Slider>();
    slider.maxValue = 10.0f;
    slider.wholeNumbers = true;
    std::vector<float> heard;
    slider.onValueChanged().add(Delegate<float>::bind(slider, "hear", [&](float v) { heard.push_back(v); }));
    // The track runs from x = -200 to 200, so x = 100 gives 0.75 * 10 = 7.5, which whole numbers
    // round to 8.
    runner.input().tap(screenOf({100, 0}));  // three quarters along
    runner.advance(3);
    EXPECT_EQ(slider.value(), 8.0f);
    // The silent set leaves nothing in heard, the equal set is no change, and 99 is clamped to 10
    // and heard as that.
    slider.setValueWithoutNotify(2.0f);
    slider.setValue(2.0f);
    slider.setValue(99.0f);
    EXPECT_EQ(heard, (std::vector<float>{8.0f, 10.0f}));
}

TEST_F(ScrollRectTest, ScrollbarsShowTheScrollAndScrollTheContentWhenPressed) {
    ScrollRect& scroll = list(MovementType::Clamped);
    Node& barNode = imageBox(*root, "Bar", {300, 0}, {20, 400});
    Scrollbar& bar = barNode.addComponent<Scrollbar>();
    bar.direction = ScrollbarDirection::BottomToTop;
    Node& handle = box(barNode, "Handle", {}, {0, 0});
    bar.setHandleRect(handle.getComponent<RectTransform>());
    scroll.setVerticalScrollbar(&bar);
    // No frame has run since the bar was attached, so size and value must be right at once. The
    // handle's lower anchor is value * (1 - size): 1.0 * 0.6 = 0.6.
    EXPECT_FLOAT_EQ(bar.size(), 0.4f);   // 400 of 1000 shown
    EXPECT_FLOAT_EQ(bar.value(), 1.0f);  // at the top
    EXPECT_FLOAT_EQ(handle.getComponent<RectTransform>()->anchorMin().y, 0.6f);
    EXPECT_FLOAT_EQ(handle.getComponent<RectTransform>()->anchorMax().y, 1.0f);

    ASSERT_TRUE(UiTestKit::drag(runner, "RootCanvas/View", {0, 200}, 10));
    EXPECT_NEAR(bar.value(), 0.7f, 1e-3f);
    EXPECT_NEAR(handle.getComponent<RectTransform>()->anchorMin().y, 0.42f, 1e-3f);

    runner.input().tap(screenOf({300, -195}));  // near the bottom end of the bar
    runner.advance(3);
    EXPECT_NEAR(bar.value(), 0.0f, 1e-5f);
    EXPECT_NEAR(scroll.content()->anchoredPosition().y, 600.0f, 0.5f) << "scrolled to the bottom";

    // Where the handle sits for each direction, at value 0.25 and size 0.2.
    struct Case {
        ScrollbarDirection direction;
        Vec2 min;
        Vec2 max;
    };
    // The free track is 0.8, so the handle starts 0.25 * 0.8 = 0.2 from the end where the
    // direction begins: 0.2 to 0.4, or mirrored 0.6 to 0.8. Across the bar it fills 0 to 1.
    const Case cases[] = {{ScrollbarDirection::LeftToRight, {0.2f, 0.0f}, {0.4f, 1.0f}},
                          {ScrollbarDirection::RightToLeft, {0.6f, 0.0f}, {0.8f, 1.0f}},
                          {ScrollbarDirection::BottomToTop, {0.0f, 0.2f}, {1.0f, 0.4f}},
                          {ScrollbarDirection::TopToBottom, {0.0f, 0.6f}, {1.0f, 0.8f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.direction));
        Scrollbar& b = imageBox(*root, "B", {}, {100, 100}).addComponent<Scrollbar>();
        b.direction = c.direction;
        RectTransform& h = *box(b.node(), "H", {}, {}).getComponent<RectTransform>();
        b.setHandleRect(&h);
        b.setSize(0.2f);
        b.setValue(0.25f);
        EXPECT_NEAR(h.anchorMin().x, c.min.x, 1e-6f);
        EXPECT_NEAR(h.anchorMin().y, c.min.y, 1e-6f);
        EXPECT_NEAR(h.anchorMax().x, c.max.x, 1e-6f);
        EXPECT_NEAR(h.anchorMax().y, c.max.y, 1e-6f);
    }
    // NaN fails every comparison, so a plain range check can let it through; the bar, at 0 since
    // the tap, must still read 0.
    bar.setValue(std::nanf(""));
    EXPECT_NEAR(bar.value(), 0.0f, 1e-5f);
}

}  // namespace scroll_rect_test
}  // namespace m3::plat
