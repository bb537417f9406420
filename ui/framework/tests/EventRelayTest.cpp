/*
 * Checks the components that stand in front of other UI and pass pointer events on: a mask with
 * holes, a see-through layer, a trigger over a scroll view, and a picture that can be dragged.
 * PointerLog recorders on the objects beneath write what they hear into one shared journal, and
 * the tests compare that journal with the exact expected order. Events arrive in two ways: through
 * the runner's input and the event system, or sent straight to the component under test. The
 * derived fixtures build their scene in the constructor and add the covering object last.
 */
#include "ui/framework/DragImage.h"
#include "ui/framework/EventDispatch.h"
#include "ui/framework/EventThroughView.h"
#include "ui/framework/EventTriggerHandler.h"
#include "ui/framework/tests/FrameworkFixture.h"

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace m3 {
namespace event_relay_test {

using plat::EventKind;
using Journal = std::vector<std::string>;

// The masks choose what a PointerLog asks to hear. An event left out of its mask, such as an exit,
// does not show up in the expected journals.
constexpr uint32_t kPress = EventKind::PointerDown | EventKind::PointerUp | EventKind::PointerClick;
constexpr uint32_t kDrags = EventKind::BeginDrag | EventKind::Drag | EventKind::EndDrag;

class EventRelayTest : public test::FrameworkFixture {
protected:
    // Takes a point on the canvas, whose origin is the screen's centre, so {0, 0} becomes (540,
    // 960). The other event fields keep their defaults.
    plat::PointerEventData at(plat::Vec2 canvasPoint) {
        plat::PointerEventData d;
        d.position = screenOf(canvasPoint);
        return d;
    }
    // Takes a screen point, unlike at. The frames that follow let the press, the release and the
    // click arrive before the journal is read.
    void tap(plat::Vec2 screen) {
        runner.input().tap(screen);
        runner.advance(3);
    }
    Journal journal;
};

// Runs every point with and without a stencil. Without one the mask has no holes, so even the
// points over the button must leave the journal empty.
TEST_F(EventRelayTest, ATapPassesAMaskOnlyStrictlyInsideItsHoles) {
    // The button and the hole are centred at screen (500, 500); the mask covers the screen.
    imageBox(*root, "Btn", {-40, -460}, {300, 300}).addComponent<test::PointerLog>(journal, kPress);
    plat::Node& mask = imageBox(*root, "Mask", {}, {1080, 1920});
    auto& dispatch = mask.addComponent<EventDispatch>();
    plat::Node& stencil = box(*root, "Stencil", {}, {0, 0});
    plat::Node& hole = box(stencil, "Hole", {-40, -460}, {100, 100});
    struct Case {
        plat::Vec2 screen;
        bool passes;
    };
    // The hole is 100 wide around 500, so it spans 450 to 550 on both axes. 451 and 549 lie
    // inside, while 450 and 550 lie on the edge and count as outside. (620, 620) is still over the
    // button, which spans 350 to 650, so only the mask can stop that tap.
    const Case cases[] = {{{549, 549}, true},  {{451, 451}, true},  {{500, 500}, true},
                          {{550, 500}, false}, {{500, 450}, false}, {{620, 620}, false}};
    for (const bool withStencil : {false, true}) {
        dispatch.stencilNode = withStencil ? plat::Ref<plat::Node>(stencil) : plat::Ref<plat::Node>();
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << withStencil << " " << c.screen.x << "," << c.screen.y);
            journal.clear();
            tap(c.screen);
            const Journal passed{"Btn:down", "Btn:up", "Btn:click"};
            EXPECT_EQ(journal, withStencil && c.passes ? passed : Journal{});
        }
    }
    hole.setActive(false);  // an inactive hole is no hole
    journal.clear();
    tap({500, 500});
    EXPECT_TRUE(journal.empty());
    // Nothing beneath the hole: the tap ends at the mask.
    hole.setActive(true);
    // With the button hidden and the hole open again, the tap has no receiver left, and it must
    // not turn up in the journal by another way.
    root->find("Btn")->setActive(false);
    tap({500, 500});
    EXPECT_TRUE(journal.empty());
}

// Under spans 200 units to each side of the centre and Other is centred 600 away, so the two do
// not overlap and a point picks out one of them. The full-screen layer is created after both and
// lies over them.
class ThroughViewTest : public EventRelayTest {
protected:
    ThroughViewTest() {
        imageBox(*root, "Under", {0, 0}, {400, 400})
            .addComponent<test::PointerLog>(journal, kPress | kDrags | EventKind::Scroll | EventKind::Drop);
        imageBox(*root, "Other", {0, 600}, {200, 200})
            .addComponent<test::PointerLog>(journal, kPress | kDrags);
        layer = &imageBox(*root, "Layer", {}, {1080, 1920}).addComponent<EventThroughView>();
        runner.advance(1);
    }
    // Hands one event straight to the layer, without the event system. That lets a test play
    // orders a real pointer would not give, such as a click in the middle of a drag.
    void send(EventKind kind, plat::Vec2 canvasPoint) {
        plat::PointerEventData d = at(canvasPoint);
        plat::Events::execute(&layer->node(), d, kind);
    }
    EventThroughView* layer = nullptr;
};

// Each case replays a list of raw events and compares what the objects beneath heard. The release
// and the drag follow the object that took the press, wherever the pointer is by then, while a
// click is passed on only if it falls on the pressed object and no drag is under way.
TEST_F(ThroughViewTest, PressesAndDragsReachTheObjectBeneathThatTookThem) {
    struct Step {
        EventKind kind;
        plat::Vec2 at;
    };
    const plat::Vec2 under{0, 0};
    const plat::Vec2 other{0, 600};
    // Inside the layer, which reaches 540 by 960 from the centre, but outside both Under and
    // Other.
    const plat::Vec2 nothing{450, -900};
    struct Case {
        const char* name;
        std::vector<Step> steps;
        Journal heard;
    };
    // In "down elsewhere" the release over Other still goes to Under, and the click is dropped
    // because Other was not pressed. In the drag case the moves over Other go to Under as well.
    const Case cases[] = {
        {"tap",
         {{EventKind::PointerDown, under}, {EventKind::PointerUp, under}, {EventKind::PointerClick, under}},
         {"Under:down", "Under:up", "Under:click"}},
        {"down elsewhere",
         {{EventKind::PointerDown, under}, {EventKind::PointerUp, other}, {EventKind::PointerClick, other}},
         {"Under:down", "Under:up"}},
        {"click during a drag",
         {{EventKind::PointerDown, under},
          {EventKind::BeginDrag, under},
          {EventKind::BeginDrag, other},  // a second begin is ignored
          {EventKind::Drag, other},
          {EventKind::PointerClick, under},
          {EventKind::EndDrag, other}},
         {"Under:down", "Under:beginDrag", "Under:drag", "Under:endDrag"}},
        {"no target", {{EventKind::PointerDown, nothing}, {EventKind::PointerClick, nothing}}, {}},
        {"wheel and drop",
         {{EventKind::Scroll, under}, {EventKind::Drop, under}},
         {"Under:scroll", "Under:drop"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        journal.clear();
        for (const Step& s : c.steps) send(s.kind, s.at);
        EXPECT_EQ(journal, c.heard);
        // Holds even where the click was not passed on, as during the drag, so one case leaves no
        // press behind for the next.
        EXPECT_EQ(layer->CurDownGo(), nullptr) << "cleared by every click";
        EXPECT_FALSE(layer->IsDraging());
    }
    // A click after a click: the first cleared the press.
    journal.clear();
    // The second click finds no pressed object and so reaches nobody.
    send(EventKind::PointerDown, under);
    send(EventKind::PointerClick, under);
    send(EventKind::PointerClick, under);
    EXPECT_EQ(journal, (Journal{"Under:down", "Under:click"}));
}

// One flag steers both the click hook and the end-of-drag hook. A hook that returns false leaves
// the layer's state as it was, so the same event can be sent again later and then take effect.
TEST_F(ThroughViewTest, HooksMayStopAClickOrAnEndOfDragAndRunWhileInactive) {
    std::vector<std::string> hooks;
    bool allow = true;
    layer->PointerClickBefore = [&](plat::Node* target, plat::PointerEventData&) {
        hooks.push_back("before " + (target ? target->name() : std::string("none")));
        return allow;
    };
    layer->PointerClickAfter = [&](plat::Node* target, plat::PointerEventData&) {
        hooks.push_back("after " + (target ? target->name() : std::string("none")));
        return true;
    };
    layer->PointerDragEndBefore = [&](plat::Node*, plat::PointerEventData&) { return allow; };

    send(EventKind::PointerDown, {0, 0});
    allow = false;
    send(EventKind::PointerClick, {0, 0});
    EXPECT_EQ(journal, (Journal{"Under:down"}));
    // The after hook is missing here: it does not run for a click that the before hook stopped.
    EXPECT_EQ(hooks, (std::vector<std::string>{"before Under"}));
    EXPECT_NE(layer->CurDownGo(), nullptr) << "a stopped click changes nothing";

    send(EventKind::BeginDrag, {0, 0});
    send(EventKind::EndDrag, {0, 0});
    EXPECT_TRUE(layer->IsDraging()) << "a stopped end of drag keeps the drag target";
    allow = true;
    send(EventKind::EndDrag, {0, 0});
    EXPECT_FALSE(layer->IsDraging());

    layer->Active = false;
    journal.clear();
    hooks.clear();
    send(EventKind::PointerDown, {0, 600});
    send(EventKind::PointerClick, {0, 600});
    EXPECT_TRUE(journal.empty());
    // While Active is false the press and the click are not passed on, but the before hook still
    // runs and is given the object under the pointer. The after hook stays silent.
    EXPECT_EQ(hooks, (std::vector<std::string>{"before Other"}));
}

// The other tests of this fixture call the layer directly. This one shows that a real tap finds
// the layer first and still ends at Other.
TEST_F(ThroughViewTest, ATapThroughTheEventSystemReachesTheObjectBeneath) {
    tap(screenOf({0, 600}));
    EXPECT_EQ(journal, (Journal{"Other:down", "Other:up", "Other:click"}));
}

// Builds a button with an icon inside a scroll view, all under a full-screen trigger. The icon has
// the image that can be hit, while the button and the scroll view are its ancestors, so the
// trigger must climb from the hit to find both.
class TriggerHandlerTest : public EventRelayTest {
protected:
    TriggerHandlerTest() {
        plat::Node& view = imageBox(*root, "View", {}, {400, 400});
        scroll = &view.addComponent<plat::ScrollRect>();
        scroll->horizontal = false;
        // Without inertia the content stops where the drag leaves it, and unrestricted movement
        // keeps the bounds from pulling it back, so the distance scrolled can be checked as a
        // number.
        scroll->inertia = false;
        scroll->movementType = plat::MovementType::Unrestricted;
        view.addComponent<test::PointerLog>(journal, kPress | kDrags);
        plat::Node& content = box(view, "Content", {}, {400, 2000});
        scroll->setContent(content.getComponent<plat::RectTransform>());
        plat::Node& button = box(content, "Btn", {}, {200, 100});
        button.addComponent<plat::Button>();
        // The button also records exits, which the view does not, so an exit shows up in the
        // journal once and under the button's name.
        button.addComponent<test::PointerLog>(journal, kPress | EventKind::PointerExit);
        imageBox(button, "Icon", {}, {200, 100});
        trigger = &imageBox(*root, "Trigger", {}, {1080, 1920}).addComponent<EventTriggerHandler>();
        runner.advance(1);
    }
    plat::ScrollRect* scroll = nullptr;
    EventTriggerHandler* trigger = nullptr;
};

TEST_F(TriggerHandlerTest, ATapReachesTheButtonAboveTheHitAndTheScrollViewAboveIt) {
    int clicks = 0;
    int screenClicks = 0;
    trigger->HandleOnPointerClick = [&](plat::PointerEventData&) { ++clicks; };
    trigger->HandleOnScreenClick = [&](plat::PointerEventData&) { ++screenClicks; };
    tap(screenOf({0, 0}));
    // The scroll view owns the pointer from its press on: it hears each event first, and once.
    // The pointer leaving the screen at the release is passed on as well.
    EXPECT_EQ(journal,
              (Journal{"View:down", "Btn:down", "View:up", "Btn:up", "View:click", "Btn:click", "Btn:exit"}));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(screenClicks, 1);
    EXPECT_TRUE(wasLogged("EventTriggerHandler--OnPointerDown"));
    EXPECT_TRUE(wasLogged("EventTriggerHandler--OnPointerClick"));
    // A tap has no end of drag, so the scroll view found at the press is still held.
    EXPECT_EQ(trigger->DragScrollRect(), scroll);
}

// Once the drag has begun, the button hears an exit and no release or click, so a scroll that
// starts on a button does not press it.
TEST_F(TriggerHandlerTest, ADragHandedToTheScrollViewGoesToItAloneAndLeavesTheButton) {
    runner.input().press(screenOf({0, 0}));
    runner.advance(1);
    for (int i = 1; i <= 10; ++i) {
        runner.input().moveTo(screenOf({0, 20.0f * static_cast<float>(i)}));
        runner.advance(1);
    }
    runner.input().release(screenOf({0, 200}));
    runner.advance(2);
    // The end of the drag releases the scroll view; the pointer leaving at the release is passed
    // on as any pointer event is.
    Journal expected{"View:down", "Btn:down", "View:beginDrag", "Btn:exit"};
    // One drag entry for each of the ten moves, the first of which also begins the drag.
    expected.insert(expected.end(), 10, "View:drag");
    expected.insert(expected.end(), {"View:up", "View:click", "View:endDrag", "Btn:exit"});
    EXPECT_EQ(journal, expected);
    // The pointer travels 200, but the first step of 20 is used up by beginning the drag, so the
    // content moves 180.
    EXPECT_NEAR(scroll->content()->anchoredPosition().y, 180.0f, 0.5f) << "the scroll view really scrolled";
    EXPECT_FALSE(trigger->IsDragging());
}

// The point (500, -900) is on the trigger but outside the 400-wide view. The second half calls the
// handler directly, because a disabled event system would not deliver a tap in the first place.
TEST_F(TriggerHandlerTest, WithNothingBeneathOrInputBlockedNothingIsPassed) {
    tap(screenOf({500, -900}));
    EXPECT_TRUE(journal.empty());
    plat::PointerEventData d = at({0, 0});
    platform().ui().eventSystem().setEnabled(false);
    trigger->onPointerDown(d);
    EXPECT_TRUE(journal.empty());
    platform().ui().eventSystem().setEnabled(true);
}

// Drags the picture twice, so the second round shows that the grab offset is taken anew at each
// press. It ends at 270, where its right edge at 320 is still inside the frame's 400, so the
// parent's bounds do not shorten the move.
TEST_F(EventRelayTest, ADraggedPictureKeepsItsGrabOffsetInsideItsParent) {
    plat::Node& frame = box(*root, "Frame", {}, {800, 800});
    plat::Node& picture = imageBox(frame, "Pic", {0, 0}, {100, 100});
    auto& drag = picture.addComponent<DragImage>();
    plat::RectTransform& rt = *picture.getComponent<plat::RectTransform>();
    // The drag begins and first moves at the first 15-pixel step; the picture then follows.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        const plat::Vec2 start = rt.anchoredPosition();
        runner.input().press(screenOf(start + plat::Vec2{20, 20}));
        runner.advance(1);
        for (int i = 1; i <= 10; ++i) {
            runner.input().moveTo(screenOf(start + plat::Vec2{20.0f + 15.0f * static_cast<float>(i), 20}));
            runner.advance(1);
            EXPECT_TRUE(drag.IsDrag());
        }
        runner.input().release(screenOf(start + plat::Vec2{170, 20}));
        runner.advance(1);
        EXPECT_FALSE(drag.IsDrag());
        // Ten steps of 15 make 150, less the first step that begins the drag, which leaves 135.
        // The grab point 20 units off the centre does not add to it.
        EXPECT_NEAR(rt.anchoredPosition().x, start.x + 135.0f, 1e-3f);
        EXPECT_NEAR(rt.anchoredPosition().y, start.y, 1e-3f);
    }
}

}  // namespace event_relay_test
}  // namespace m3
