/*
 * Checks that an event trigger runs the delegates registered for each event kind, takes a drag
 * before its parent can, and finds its entries by delegate equality. Delegates append labels to
 * the same log as the parent's drag probe, so one list shows both what ran and what did not.
 * Events arrive either through simulated input over several frames or straight through
 * Events::execute, which is given the node and needs no pointer position. The lookup of kinds by
 * name is tested apart, without the fixture.
 */
#include "platform/ui/EventTrigger.h"

#include "platform/scene/SceneManager.h"
#include "platform/tests/UiFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace m3::plat {
namespace event_trigger_test {

using ::testing::ElementsAre;

// Drag kinds only, the way a scroll view above a trigger takes them.
class DragProbe : public Cloneable<DragProbe>, public PointerHandler {
public:
    explicit DragProbe(std::vector<std::string>& log) : log_(&log) {}
    uint32_t handledEvents() const override {
        return EventKind::BeginDrag | EventKind::Drag | EventKind::EndDrag |
               EventKind::InitializePotentialDrag;
    }
    void onBeginDrag(PointerEventData&) override { log_->push_back("parent.begin"); }
    void onDrag(PointerEventData&) override { log_->push_back("parent.drag"); }

private:
    std::vector<std::string>* log_;
};

class EventTriggerTest : public test::UiFixture {
protected:
    EventTrigger& trigger(Node& parent, const char* name) {
        return imageBox(parent, name, {}, {100, 100}).addComponent<EventTrigger>();
    }
    void listen(EventTrigger& t, EventKind kind, const std::string& label) {
        // The label is both the delegate's name, by which it can be removed later, and the text it
        // logs. It is captured by value because the reference may end with this call.
        t.add(kind, Delegate<PointerEventData&>::bind(
                        t, label, [this, label](PointerEventData&) { log.push_back(label); }));
    }
    std::vector<std::string> log;
};

TEST_F(EventTriggerTest, EachKindRunsItsOwnDelegatesAndTheTriggerKeepsTheDragFromTheParent) {
    Node& parent = imageBox(*root, "List", {}, {400, 400});
    parent.addComponent<DragProbe>(log);
    EventTrigger& t = trigger(parent, "Item");
    // The table's order is not the order of events. Scroll is registered too, but the gesture has
    // no wheel step, so its label must stay absent.
    const std::pair<EventKind, const char*> kinds[] = {
        {EventKind::PointerEnter, "enter"}, {EventKind::PointerDown, "down"},
        {EventKind::BeginDrag, "begin"},    {EventKind::Drag, "drag"},
        {EventKind::PointerUp, "up"},       {EventKind::EndDrag, "end"},
        {EventKind::PointerExit, "exit"},   {EventKind::PointerClick, "click"},
        {EventKind::Scroll, "scroll"}};
    for (const auto& [kind, label] : kinds) listen(t, kind, label);
    listen(t, EventKind::PointerDown, "down2");  // a second delegate of one kind runs after the first

    runner.input().press(screenOf({0, 0}));
    runner.advance(1);
    // 30 units up is far enough for a drag yet still inside the trigger, which reaches 50 from its
    // centre, so the release can click.
    runner.input().moveTo(screenOf({0, 30}));
    runner.advance(1);
    runner.input().release(screenOf({0, 30}));
    runner.advance(2);
    // The trigger took the drag as well as the press, so it may still click; the parent's drag
    // handler saw nothing, and the init kind, with no delegate, ran none.
    EXPECT_THAT(log, ElementsAre("enter", "down", "down2", "begin", "drag", "up", "click", "end", "exit"));
}

TEST_F(EventTriggerTest, AFreshEqualDelegateRemovesTheEntryAndACopyStartsWithNone) {
    EventTrigger& t = trigger(*root, "Btn");
    listen(t, EventKind::PointerClick, "a");
    listen(t, EventKind::PointerClick, "b");
    // The lambda differs from the one added, so the match rests on the owner and the name "a". The
    // next call is refused because "b" was added under another kind.
    EXPECT_TRUE(t.remove(EventKind::PointerClick,
                         Delegate<PointerEventData&>::bind(t, "a", [](PointerEventData&) {})));
    EXPECT_FALSE(t.remove(EventKind::PointerDown,
                          Delegate<PointerEventData&>::bind(t, "b", [](PointerEventData&) {})));
    PointerEventData data;
    Events::execute(&t.node(), data, EventKind::PointerClick);
    EXPECT_THAT(log, ElementsAre("b"));

    Node& copy = platform().scenes().instantiate(t.node(), root);
    EventTrigger* copied = copy.getComponent<EventTrigger>();
    ASSERT_NE(copied, nullptr);
    // Instantiating copies the component but not its delegates, which were bound to the original
    // trigger.
    EXPECT_EQ(copied->on(EventKind::PointerClick).count(), 0u);
    log.clear();
    t.removeAll();
    Events::execute(&t.node(), data, EventKind::PointerClick);
    EXPECT_TRUE(log.empty());
}

TEST(EventKindNameTest, NamesReadBackAsTheirKindsAndOthersAreRefused) {
    const std::pair<const char*, EventKind> cases[] = {
        {"PointerDown", EventKind::PointerDown},
        {"InitializePotentialDrag", EventKind::InitializePotentialDrag},
        {"Deselect", EventKind::Deselect},
        {"Scroll", EventKind::Scroll}};
    for (const auto& [name, kind] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(eventKindFromName(name), kind);
    }
    // Matching is exact: a different case or a trailing space is refused, not repaired.
    for (const char* bad : {"", "pointerdown", "Submit", "PointerDown "})
        EXPECT_EQ(eventKindFromName(bad), std::nullopt);
}

}  // namespace event_trigger_test
}  // namespace m3::plat
