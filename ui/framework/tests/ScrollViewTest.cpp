/*
 * Tests scrolling views, a looping carousel and a grid that centres its last row. The plain views
 * are driven through simulated pointer input, the carousel mostly by handing it pointer events
 * directly, and the grid by forcing a layout. The scrolling fixture switches off inertia and
 * limits, so content moves exactly as far as the pointer and positions can be compared as whole
 * numbers. The carousel fixture builds on it and adds a list of the items that received focus.
 */
#include "ui/framework/CustomScrollRect.h"
#include "ui/framework/MyGridLayoutGroup.h"
#include "ui/framework/MyScrollRect.h"
#include "ui/framework/MyScrollRect_Polling.h"
#include "ui/framework/tests/FrameworkFixture.h"

#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace m3 {
namespace scroll_view_test {

class ScrollViewTest : public test::FrameworkFixture {
protected:
    template <class S>
    S& scrollView(plat::Node& parent, const std::string& name, plat::Vec2 at, plat::Vec2 size,
                  bool horizontalView, plat::Vec2 contentSize) {
        plat::Node& view = imageBox(parent, name, at, size);
        S& s = view.addComponent<S>();
        s.horizontal = horizontalView;
        s.vertical = !horizontalView;
        // Without inertia and limits the content stops where the drag leaves it and is not pulled
        // back, so expected positions follow from the pointer's path alone.
        s.inertia = false;
        s.movementType = plat::MovementType::Unrestricted;
        plat::RectTransform& c = *box(view, "Content", {}, contentSize).getComponent<plat::RectTransform>();
        // Pins the content to the edge where scrolling starts, left or top, so position 0 means
        // not scrolled in either direction.
        const plat::Vec2 anchor = horizontalView ? plat::Vec2{0.0f, 0.5f} : plat::Vec2{0.5f, 1.0f};
        c.setAnchorMin(anchor);
        c.setAnchorMax(anchor);
        c.setPivot(anchor);
        s.setContent(&c);
        return s;
    }
    // Presses at a canvas point and moves by step each frame, then releases.
    void drag(plat::Vec2 from, plat::Vec2 step, int frames, const std::function<void(int)>& each = {}) {
        // The path is followed in screen coordinates; just the starting point is converted from
        // the canvas.
        plat::Vec2 at = screenOf(from);
        runner.input().press(at);
        runner.advance(1);
        // Counts from 1, so a callback given frame 5 runs after the fifth move has been handled.
        for (int i = 1; i <= frames; ++i) {
            at = at + step;
            runner.input().moveTo(at);
            runner.advance(1);
            if (each) each(i);
        }
        runner.input().release(at);
        runner.advance(1);
    }
};

TEST_F(ScrollViewTest, TheContentDeltaHoldsOnlyTheLastChange) {
    auto& s = scrollView<CustomScrollRect>(*root, "View", {}, {400, 400}, false, {400, 2000});
    std::vector<plat::Vec2> heard;
    // Reads the delta inside the listener, which shows that it is already up to date when the
    // change is announced.
    s.onValueChanged().add(plat::Delegate<plat::Vec2>::bind(
        s, "hear", [&](plat::Vec2) { heard.push_back(s.ContentDeltaAnchoredPosition()); }));
    s.SetContentPosition({0, 10});
    s.SetContentPosition({0, 30});
    EXPECT_EQ(s.ContentDeltaAnchoredPosition(), (plat::Vec2{0, 20}));
    EXPECT_EQ(heard, (std::vector<plat::Vec2>{{0, 10}, {0, 20}})) << "listeners read this change's delta";
    // Setting the same position again is a change of zero and must not leave the old 20 standing.
    s.SetContentPosition({0, 30});
    EXPECT_EQ(s.ContentDeltaAnchoredPosition(), (plat::Vec2{0, 0}));
    s.SetContentPosition({50, 60});  // not horizontal: x stays
    // The refused 50 does not show in the delta either: y went from 30 to 60, so it reads 0 and
    // 30.
    EXPECT_EQ(s.content()->anchoredPosition(), (plat::Vec2{0, 60}));
    EXPECT_EQ(s.ContentDeltaAnchoredPosition(), (plat::Vec2{0, 30}));
}

TEST_F(ScrollViewTest, ShiftingTheContentDuringADragKeepsFollowingTheFingerFromThere) {
    auto& s = scrollView<CustomScrollRect>(*root, "View", {}, {400, 400}, false, {400, 4000});
    std::vector<float> seen;
    // The drag begins at the first 20-pixel step; the content then follows the pointer.
    drag({0, 0}, {0, 20}, 10, [&](int frame) {
        seen.push_back(s.content()->anchoredPosition().y);
        // Runs after this frame's position was noted, so the shift first shows in the entry for
        // frame 6.
        if (frame == 5) s.ManuallyChangeContentAnchoredPosition({0, 200});
    });
    // The first 20 pixels go into starting the drag, so after frame 5 the content is at 5 * 20 -
    // 20 = 80. The shift makes it 280, frame 6 adds 20 for 300, and frame 10 ends at 180 + 200 =
    // 380.
    EXPECT_EQ(seen[4], 80.0f);
    EXPECT_EQ(seen[5], 300.0f) << "on from the shifted place, no jump back";
    EXPECT_EQ(s.content()->anchoredPosition().y, 380.0f);
}

TEST_F(ScrollViewTest, ANestedViewHandsDragsInTheOtherDirectionToTheOuterOne) {
    auto& outer = scrollView<MyScrollRect>(*root, "Outer", {}, {600, 600}, false, {600, 3000});
    plat::Node& page = outer.content()->node();
    auto& inner = scrollView<MyScrollRect>(page, "Inner", {}, {600, 200}, true, {3000, 200});
    plat::RectTransform& innerRect = *inner.node().getComponent<plat::RectTransform>();
    // Hangs the inner view from the top of the page, where the press at (0, 200) lands on it and
    // not on the page below.
    innerRect.setAnchorMin({0.5f, 1.0f});
    innerRect.setAnchorMax({0.5f, 1.0f});
    innerRect.setPivot({0.5f, 1.0f});
    ASSERT_EQ(inner.ParentScrollRect(), &outer);
    int innerBegins = 0;
    int outerBegins = 0;
    inner.OnBeginDragEvent.add(plat::Delegate<plat::PointerEventData&>::bind(
        inner, "count", [&](plat::PointerEventData&) { ++innerBegins; }));
    outer.OnBeginDragEvent.add(plat::Delegate<plat::PointerEventData&>::bind(
        outer, "count", [&](plat::PointerEventData&) { ++outerBegins; }));
    struct Case {
        plat::Vec2 step;
        bool outerScrolls;
    };
    // The inner view scrolls sideways and keeps a drag only if it is more horizontal than
    // vertical. The equal step {10, 10} therefore goes to the outer view, as does the purely
    // vertical one.
    const Case cases[] = {{{3, 10}, true}, {{10, 10}, true}, {{-10, 3}, false}, {{0, -12}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.step.x << "," << c.step.y);
        outer.content()->setAnchoredPosition({});
        inner.content()->setAnchoredPosition({});
        innerBegins = outerBegins = 0;
        drag({0, 200}, c.step, 8);
        // Eight steps are made and the first is spent on starting the drag: {3, 10} moves the
        // outer content by 70.
        const plat::Vec2 moved = c.step * 7.0f;  // after the first step begins the drag
        if (c.outerScrolls) {
            EXPECT_EQ(outer.content()->anchoredPosition().y, moved.y);
            EXPECT_EQ(inner.content()->anchoredPosition().x, 0.0f);
            EXPECT_EQ(outerBegins, 1);
            EXPECT_EQ(innerBegins, 0);
            // The wheel follows the last drag's direction to the outer view.
            plat::PointerEventData wheel;
            // The event is handed to the inner view, yet the outer content moves by one unit,
            // because the last drag went there.
            wheel.scrollDelta = {0, 1};
            inner.onScroll(wheel);
            EXPECT_EQ(outer.content()->anchoredPosition().y, moved.y - 1.0f);
            EXPECT_EQ(inner.content()->anchoredPosition().x, 0.0f);
        } else {
            EXPECT_EQ(outer.content()->anchoredPosition().y, 0.0f);
            EXPECT_EQ(inner.content()->anchoredPosition().x, moved.x);
            EXPECT_EQ(outerBegins, 0);
            EXPECT_EQ(innerBegins, 1);
        }
    }
}

// Builds a 600 wide carousel of 400 wide items. With a gap of 20 the items stand 420 apart, which
// is the unit of nearly all positions expected below.
class CarouselTest : public ScrollViewTest {
protected:
    MyScrollRect_Polling& carousel(int items) {
        plat::Node& frame = imageBox(*root, "Carousel", {}, {600, 300});
        auto& c = frame.addComponent<MyScrollRect_Polling>();
        c.ChildItemSpace = {20, 0};
        // The items are created under the root; AddItem moves them under the carousel's own
        // content node.
        for (int i = 0; i < items; ++i) c.AddItem(&box(*root, "Item" + std::to_string(i), {}, {400, 300}));
        c.ResetItemPos();
        // Notes the item's name each time one gets focus, so tests see both which item it was and
        // how often it was reported.
        c.HandleOnItemFocus = [this](plat::Node& item) { focused.push_back(item.name()); };
        return c;
    }
    plat::PointerEventData at(float x, plat::Vec2 delta = {}) {
        plat::PointerEventData d;
        // Takes (540, 960) as the centre and x as the distance from it, so a swipe can be written
        // as a signed number of pixels.
        d.position = {540.0f + x, 960.0f};
        d.delta = delta;
        return d;
    }
    // A swipe of dx pixels, its drag lasting the given frames.
    void swipe(MyScrollRect_Polling& c, float dx, const std::vector<double>& frames) {
        plat::PointerEventData begin = at(0);
        c.onBeginDrag(begin);
        // Time passes between the start and the one big move, so the sum of the frames is the
        // duration the carousel sees: {0.2, 0.21} is a swipe of 0.41 s.
        for (double dt : frames) runner.advance(1, dt);
        plat::PointerEventData move = at(dx, {dx, 0});
        c.onDrag(move);
        plat::PointerEventData end = at(dx);
        c.onEndDrag(end);
    }
    float contentX(MyScrollRect_Polling& c) { return c.Content()->anchoredPosition().x; }

    std::vector<std::string> focused;
};

TEST_F(CarouselTest, ItemsAreLaidOutSideBySideAndTheFrameIsAlmostClear) {
    MyScrollRect_Polling& c = carousel(3);
    ASSERT_NE(c.Content(), nullptr);
    EXPECT_EQ(c.Content()->node().name(), "content");
    EXPECT_EQ(c.Content()->node().childCount(), 3u);
    const float xs[] = {0, 420, 840};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(c.Content()->node().child(i).getComponent<plat::RectTransform>()->anchoredPosition().x,
                  xs[i]);
    }
    EXPECT_FLOAT_EQ(c.node().getComponent<plat::Image>()->color().a, 0.01f);
    // A null item is ignored and adds no empty place.
    c.AddItem(nullptr);
    EXPECT_EQ(c.Content()->node().childCount(), 3u);
}

TEST_F(CarouselTest, AQuickSwipeTurnsOneItemAndASlowOrShortOneSnapsBack) {
    struct Case {
        float dx;
        std::vector<double> frames;
        float x;  // where the content comes to rest
        const char* focus;
    };
    // A swipe turns the page from 40 pixels on and within 0.4 s, both limits included, which is
    // why 39 pixels and 0.41 s stand beside them. After a slow -300, Item1 is 420 - 300 = 120 from
    // the centre and Item0 is 300, so Item1 wins. Swiping right puts Item2 at -420, and the
    // content rests at 420 to centre it.
    const Case cases[] = {
        {-39, {0.1}, 0, "Item0"},           // too short
        {-40, {0.2, 0.2}, -420, "Item1"},   // 40 pixels in 0.4 s: the next item
        {-40, {0.2, 0.21}, 0, "Item0"},     // too slow
        {40, {0.1}, 420, "Item2"},          // the previous one, wrapped to the front while dragging
        {-300, {0.2, 0.3}, -420, "Item1"},  // slow and long: the nearest item
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.dx);
        MyScrollRect_Polling& c = carousel(3);
        // The list belongs to the fixture and would still hold the previous case's item.
        focused.clear();
        swipe(c, k.dx, k.frames);
        runner.advance(40);  // the half-second focus move
        EXPECT_NEAR(contentX(c), k.x, 1e-3f);
        ASSERT_EQ(focused.size(), 1u);
        EXPECT_EQ(focused[0], k.focus);
        c.node().destroy();
        runner.advance(1);
    }
}

TEST_F(CarouselTest, IdleForTheIdleTimeAdvancesOneItemAndADragRestartsTheCount) {
    MyScrollRect_Polling& c = carousel(3);
    runner.advance(19, 0.25);  // 4.75 s
    EXPECT_TRUE(focused.empty());
    // The twentieth step makes 5 s and starts the advance. The three after it, 0.75 s, cover the
    // focus move and are what the timer shows, since it also runs during the move.
    runner.advance(1, 0.25);
    runner.advance(3, 0.25);  // the focus move
    EXPECT_EQ(focused, (std::vector<std::string>{"Item1"}));
    EXPECT_NEAR(contentX(c), -420.0f, 1e-3f);
    EXPECT_EQ(c.IdleTimer(), 0.75f) << "restarted at the advance";

    // Brings the timer to 3.25 s, short of 5, so the drag interrupts a count that is under way.
    runner.advance(10, 0.25);
    plat::PointerEventData d = at(0);
    c.onBeginDrag(d);
    // Half a second passes with the finger down and the timer still reads 0, so idle time is not
    // counted during a drag.
    runner.advance(2, 0.25);
    EXPECT_EQ(c.IdleTimer(), 0.0f);
    c.onEndDrag(d);  // no move: snaps to the item in the middle
    // Cleared after the release, yet the snap to Item1 still appears below: focus is reported
    // later, not inside onEndDrag.
    focused.clear();
    runner.advance(19, 0.25);
    EXPECT_EQ(focused, (std::vector<std::string>{"Item1"})) << "only the snap";
    // The first of these steps completes 5 s since the release and the other three let the move to
    // Item2 finish.
    runner.advance(4, 0.25);
    EXPECT_EQ(focused, (std::vector<std::string>{"Item1", "Item2"}));
}

TEST_F(CarouselTest, OneItemNeitherDragsNorSnapsNorAdvances) {
    MyScrollRect_Polling& c = carousel(1);
    swipe(c, -200, {0.1});
    // Ten seconds are twice the idle time, so an advance would have shown up by now.
    runner.advance(40, 0.25);
    EXPECT_EQ(contentX(c), 0.0f);
    EXPECT_TRUE(focused.empty());
}

TEST_F(CarouselTest, DraggingALoopWrapsTheFirstItemToTheEndSoTheFrameStaysCovered) {
    MyScrollRect_Polling& c = carousel(3);
    plat::PointerEventData begin = at(0);
    c.onBeginDrag(begin);
    // Item0 now stands at -700 from the centre, far off the left side, and is moved behind Item2:
    // 840 + 420 = 1260.
    plat::PointerEventData move = at(-700, {-700, 0});
    c.onDrag(move);
    plat::Node& items = c.Content()->node();
    EXPECT_EQ(items.child(0).name(), "Item1");
    EXPECT_EQ(items.child(2).name(), "Item0");
    EXPECT_EQ(items.child(2).getComponent<plat::RectTransform>()->anchoredPosition().x, 1260.0f);
    plat::PointerEventData back = at(0, {700, 0});
    // With the content back at 0, Item0 at 1260 goes in front of Item1, to 420 - 420 = 0, and then
    // Item2 at 840 goes in front of Item0, to -420.
    c.onDrag(back);
    // Back again: the items off the right edge come round to the left one by one.
    EXPECT_EQ(items.child(0).name(), "Item2");
    EXPECT_EQ(items.child(0).getComponent<plat::RectTransform>()->anchoredPosition().x, -420.0f);
    EXPECT_EQ(items.child(1).name(), "Item0");
    EXPECT_EQ(items.child(1).getComponent<plat::RectTransform>()->anchoredPosition().x, 0.0f);

    // With looping off, even a drag of 2000 pixels has to leave the order of the items as it is.
    c.IsLoop = false;
    plat::PointerEventData far = at(-2000, {-2000, 0});
    c.onDrag(far);
    EXPECT_EQ(items.child(0).name(), "Item2");
}

TEST(MyGridLayoutGroupTest, AnIncompleteLastRowIsCentredUnderTheFullRows) {
    struct Case {
        int children;
        plat::GridCorner corner;
        std::vector<float> lastRow;  // anchored x of the cells after the first row
    };
    // Four columns of 100 have their centres at 50, 150, 250 and 350. A short row moves right by
    // half its empty width: two of four cells leave 200 free, so they shift by 100 to 150 and 250;
    // a single cell shifts by 150 to 200. From the upper right corner there is no shift, and the
    // fifth cell stays at 350.
    const Case cases[] = {
        {6, plat::GridCorner::UpperLeft, {150, 250}},  // under columns 1 and 2
        {5, plat::GridCorner::UpperLeft, {200}},       // midway between them
        {7, plat::GridCorner::UpperLeft, {100, 200, 300}},
        {8, plat::GridCorner::UpperLeft, {50, 150, 250, 350}},
        {3, plat::GridCorner::UpperLeft, {}},      // one row: nothing to centre
        {5, plat::GridCorner::UpperRight, {350}},  // laid out as the plain grid
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.children << " " << static_cast<int>(c.corner));
        // A new platform for each case, so no grid has to be destroyed between them.
        plat::HeadlessRunner runner;
        plat::Node& grid = runner.platform().scenes().activeScene().createRoot("Grid");
        grid.addComponent<plat::RectTransform>().setSizeDelta({400, 400});
        auto& g = grid.addComponent<MyGridLayoutGroup>();
        g.constraint = plat::GridConstraint::FixedColumnCount;
        g.setConstraintCount(4);
        g.startCorner = c.corner;
        for (int i = 0; i < c.children; ++i) grid.createChild("C").addComponent<plat::RectTransform>();
        // Lays the grid out at once, so positions can be read without running a frame.
        plat::LayoutRebuilder::rebuildNow(grid);
        std::vector<float> last;
        // Starts behind the first row of four, so with three children the list stays empty, as
        // that case expects.
        for (int i = 4; i < c.children; ++i) {
            last.push_back(grid.child(static_cast<std::size_t>(i))
                               .getComponent<plat::RectTransform>()
                               ->anchoredPosition()
                               .x);
        }
        EXPECT_EQ(last, c.lastRow);
    }
}

TEST(MyGridLayoutGroupTest, TheColumnCountIsAtLeastOne) {
    plat::HeadlessRunner runner;
    plat::Node& grid = runner.platform().scenes().activeScene().createRoot("Grid");
    grid.addComponent<plat::RectTransform>();
    auto& g = grid.addComponent<MyGridLayoutGroup>();
    // Pairs of the count given and the count kept: zero and negative numbers become 1, while 3
    // passes unchanged.
    const std::pair<int, int> cases[] = {{0, 1}, {-3, 1}, {3, 3}};
    for (const auto& [given, kept] : cases) {
        g.setConstraintCount(given);
        EXPECT_EQ(g.constraintCount, kept);
    }
    g.setSpacing({5, 6});
    EXPECT_EQ(g.spacing, (plat::Vec2{5, 6}));
}

}  // namespace scroll_view_test
}  // namespace m3
