/*
 * Drives the event system with scripted touches and mouse moves and checks the exact sequence of
 * events that reaches each node. Probes on image boxes append to one log owned by the fixture, so
 * the order across several nodes compares as one list. Scripted input takes effect as frames
 * advance, and splitting a gesture over several advances decides which steps fall into separate
 * frames. Positions are canvas points that screenOf turns into screen points.
 */
#include "platform/ui/EventSystem.h"

#include "platform/tests/UiFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/PointerHandler.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace m3::plat {
namespace event_system_test {

using ::testing::ElementsAre;

// Writes "name.kind" for every event it receives.
class Probe : public Cloneable<Probe>, public PointerHandler {
public:
    Probe(std::vector<std::string>& log, uint32_t mask) : log_(&log), mask_(mask) {}
    uint32_t handledEvents() const override { return mask_; }
    void onPointerDown(PointerEventData&) override { note("down"); }
    void onPointerUp(PointerEventData&) override { note("up"); }
    void onPointerClick(PointerEventData&) override { note("click"); }
    void onInitializePotentialDrag(PointerEventData&) override { note("init"); }
    void onBeginDrag(PointerEventData&) override { note("begin"); }
    void onDrag(PointerEventData&) override { note("drag"); }
    void onEndDrag(PointerEventData&) override { note("end"); }
    void onDrop(PointerEventData&) override { note("drop"); }
    void onScroll(PointerEventData&) override { note("scroll"); }
    void onPointerEnter(PointerEventData&) override { note("enter"); }
    void onPointerExit(PointerEventData&) override { note("exit"); }

private:
    // The node's name is all that tells probes apart in the log, so targets within one test need
    // different names.
    void note(const char* kind) { log_->push_back(node().name() + "." + kind); }
    std::vector<std::string>* log_;
    uint32_t mask_;
};

constexpr uint32_t kAll = 0x7FF;
constexpr uint32_t kClickOnly = static_cast<uint32_t>(EventKind::PointerClick);
// Without the down, up and click kinds, a node with this mask can own a drag but not a press.
const uint32_t kDragOnly =
    EventKind::BeginDrag | EventKind::Drag | EventKind::EndDrag | EventKind::InitializePotentialDrag;

class EventSystemTest : public test::UiFixture {
protected:
    Node& target(Node& parent, const std::string& name, Vec2 pos, Vec2 size, uint32_t mask) {
        Node& n = imageBox(parent, name, pos, size);
        n.addComponent<Probe>(log, mask);
        return n;
    }
    std::vector<std::string> log;
};

TEST_F(EventSystemTest, TapSendsEnterDownUpClickExitInOrder) {
    target(*root, "A", {}, {100, 100}, kAll);
    runner.input().tap(screenOf({0, 0}));
    runner.advance(3);
    EXPECT_THAT(log, ElementsAre("A.enter", "A.init", "A.down", "A.up", "A.click", "A.exit"));
}

TEST_F(EventSystemTest, DragPastTenPixelsBeginsDragsDropsAndEnds) {
    target(*root, "A", {-200, 0}, {100, 100}, kAll);
    target(*root, "B", {200, 0}, {100, 100}, static_cast<uint32_t>(EventKind::Drop));
    runner.input().press(screenOf({-200, 0}));
    runner.advance(1);
    runner.input().moveTo(screenOf({-191, 0}));  // 9 px: not yet a drag
    runner.advance(1);
    EXPECT_THAT(log, ElementsAre("A.enter", "A.init", "A.down"));
    // The jump of 391 px leaves A, whose box ends at x = -150, so this one frame carries the exit,
    // the begin and the first drag.
    runner.input().moveTo(screenOf({200, 0}));
    runner.advance(1);
    runner.input().release(screenOf({200, 0}));
    runner.advance(2);
    // The drag target is the press target, so no cancel; the release is over B, so no click.
    EXPECT_THAT(log, ElementsAre("A.enter", "A.init", "A.down", "A.exit", "A.begin", "A.drag", "A.up",
                                 "B.drop", "A.end"));
}

TEST_F(EventSystemTest, DragTargetOtherThanPressTargetCancelsTheClick) {
    Node& list = target(*root, "List", {}, {400, 400}, kDragOnly);
    // Btn lies on top and takes the press, but it does not handle the init kind, so that event
    // goes up to List.
    target(list, "Btn", {}, {100, 100}, kClickOnly | EventKind::PointerDown | EventKind::PointerUp);
    runner.input().press(screenOf({0, 0}));
    runner.advance(1);
    // 20 px passes the threshold: List becomes the drag target, and Btn gets its up at once,
    // before the first drag, which ends its press without a click.
    runner.input().moveTo(screenOf({0, 20}));
    runner.advance(1);
    // Returning to the press point does not bring the click back: the release over Btn sends only
    // List.end.
    runner.input().moveTo(screenOf({0, 0}));
    runner.advance(1);
    runner.input().release(screenOf({0, 0}));
    runner.advance(2);
    EXPECT_THAT(log, ElementsAre("List.init", "Btn.down", "List.begin", "Btn.up", "List.drag", "List.drag",
                                 "List.end"));
}

TEST_F(EventSystemTest, SmallMoveStillClicksAndWheelScrollsUnderTheMouse) {
    target(*root, "A", {}, {100, 100}, kAll);
    runner.input().press(screenOf({0, 0}));
    runner.advance(1);
    // The diagonal of (5, 5) is about 7.1 px, under ten, so the press stays a click.
    runner.input().moveTo(screenOf({5, 5}));
    runner.advance(1);
    runner.input().release(screenOf({5, 5}));
    runner.advance(1);
    EXPECT_THAT(log, ElementsAre("A.enter", "A.init", "A.down", "A.up", "A.click", "A.exit"));

    log.clear();
    platform().app().setProfile(DeviceProfile::Desktop);
    // A hovering mouse enters without a press and then stays over A, so no exit follows.
    runner.input().mouseMove(screenOf({0, 0}));
    runner.input().wheel({0, 1});
    runner.advance(2);
    EXPECT_THAT(log, ElementsAre("A.enter", "A.scroll"));
}

TEST_F(EventSystemTest, DisabledSystemSendsNothingAndHasNoCurrent) {
    Node& btnNode = imageBox(*root, "Btn", {}, {100, 100});
    Button& button = btnNode.addComponent<Button>();
    int clicks = 0;
    button.onClick().add(Delegate<>::bind(button, "count", [&] { ++clicks; }));
    EventSystem& es = platform().ui().eventSystem();
    es.setEnabled(false);
    EXPECT_EQ(es.current(), nullptr);
    runner.input().tap(screenOf({0, 0}));
    // These frames use up the tap while the system is off; the count of exactly 1 further down
    // shows that it was not delivered late.
    runner.advance(3);
    EXPECT_EQ(clicks, 0);
    es.setEnabled(true);
    runner.input().tap(screenOf({0, 0}));
    runner.advance(3);
    EXPECT_EQ(clicks, 1);
    button.setInteractable(false);
    runner.input().tap(screenOf({0, 0}));
    runner.advance(3);
    EXPECT_EQ(clicks, 1);
}

}  // namespace event_system_test
}  // namespace m3::plat
