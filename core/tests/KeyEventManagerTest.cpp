/*
 * Feeds scripted touches, mouse moves and keys to a KeyEventManager and compares the callbacks it
 * raises with an expected sequence. The fixture's recording callbacks append to one shared list,
 * so the order across different events is checked and not just their number. A test scripts input,
 * advances frames so that the manager sees it, then reads the list. Tests run on the touch path
 * until useMouse() switches the profile. The last test also starts the game with a replaced window
 * handler, so that drag events can name the object under the pointer.
 */
#include "core/app/KeyEventManager.h"

#include "core/tests/AppTestKit.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace m3 {
namespace key_event_manager_test {

using plat::Vec2;
using ::testing::ElementsAre;

std::string named(plat::Node* node) {
    return node ? node->name() : "none";
}

// %g drops trailing zeros, so a movement of (-10, 0) is recorded as "-10,0" and the expected
// strings need no decimals.
std::string text(Vec2 v) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%g,%g", v.x, v.y);
    return buffer;
}

// Subscribes to every event and writes what it hears into one journal.
class KeyEventManagerTest : public ::testing::Test {
protected:
    KeyEventManagerTest()
        : owner(kit.scene().createRoot("Listener")),
          keys(kit.scene().createRoot("KeyEventManager").addComponent<KeyEventManager>()) {
        keys.AddHandleOnScreenClick(note("click"));
        keys.AddHandleOnDoubleClick(note("double"));
        keys.AddHandleOnQuadraClick(note("quadra"));
        keys.AddHandleSystemBack(note("back"));
        keys.AddHandleOnBeginDrag(KeyEventManager::ObjectCallback::bind(
            owner, "begin", [this](plat::Node* hit) { heard.push_back("begin:" + named(hit)); }));
        keys.AddHandleOnDrag(KeyEventManager::DragCallback::bind(
            owner, "drag", [this](Vec2 movement) { heard.push_back("drag:" + text(movement)); }));
        keys.AddHandleOnEndDrag(KeyEventManager::ObjectCallback::bind(
            owner, "end", [this](plat::Node* hit) { heard.push_back("end:" + named(hit)); }));
        kit.runner.advance(1);  // the manager starts
    }

    plat::Delegate<> note(std::string what) {
        return plat::Delegate<>::bind(owner, what, [this, what] { heard.push_back(what); });
    }
    plat::ScriptedInput& input() { return kit.runner.input(); }
    void frame(int n = 1) { kit.runner.advance(n); }
    void useMouse() { kit.platform().app().setProfile(plat::DeviceProfile::Desktop); }

    // Declared before owner and keys because both are created in its scene by the constructor's
    // initialiser list. Members are initialised in declaration order, so moving kit below them
    // would use it before it exists.
    test::AppTestKit kit;
    plat::Node& owner;
    KeyEventManager& keys;
    std::vector<std::string> heard;
};

TEST_F(KeyEventManagerTest, QuickTapsMakeDoubleAndFourFoldTapsOnRealTime) {
    struct Case {
        const char* name;
        double interval;  // real seconds between releases
        int taps;
        double timeScale;
        int doubles, quadras;
    };
    // The longest gap that still counts as quick lies between 0.15 s, which gives a double, and
    // 0.25 s, which does not. Five and eight quick taps both give one double and one quadra, so a
    // long series does not start over after the fourth tap.
    const Case cases[] = {
        {"two taps 0.15 s apart", 0.15, 2, 1.0, 1, 0}, {"five taps 0.1 s apart", 0.1, 5, 1.0, 1, 1},
        {"two taps 0.25 s apart", 0.25, 2, 1.0, 0, 0}, {"game time stopped", 0.15, 2, 0.0, 1, 0},
        {"eight quick taps", 0.1, 8, 1.0, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        heard.clear();
        frame(30);  // well apart from the last case's series
        // At scale 0 game time stands still, yet the taps must still pair up, which requires the
        // interval to be measured in real time.
        ASSERT_TRUE(kit.platform().time().setTimeScale(c.timeScale));
        for (int i = 0; i < c.taps; ++i) {
            input().tap({100, 100});
            // Two frames of half the interval put the releases a full interval apart: 0.15 gives 2
            // x 0.075 s.
            kit.runner.advance(2, c.interval / 2);  // pressed in one frame, released in the next
        }
        const auto count = [&](const char* what) {
            return static_cast<int>(std::count(heard.begin(), heard.end(), what));
        };
        EXPECT_EQ(count("click"), c.taps);
        EXPECT_EQ(count("double"), c.doubles);
        EXPECT_EQ(count("quadra"), c.quadras);
        if (c.quadras > 0) {
            // These six entries cover four taps: the second release raises double before its own
            // click, and the fourth raises quadra before its own click. Later clicks are covered
            // by the count above.
            EXPECT_THAT(std::vector<std::string>(heard.begin(), heard.begin() + 6),
                        ElementsAre("click", "double", "click", "click", "quadra", "click"));
        }
    }
}

TEST_F(KeyEventManagerTest, TouchDragRaisesBeginMovesEndThenTheTap) {
    // A drag carries the previous position minus the new one, opposite to the finger: x from 100
    // to 110 gives -10, and (110,100) to (130,90) gives (-20,10). Releasing at the last position
    // adds no further drag entry.
    input().press({100, 100});
    frame();
    input().moveTo({110, 100});
    frame();
    input().moveTo({130, 90});
    frame();
    input().moveTo({130, 60});
    frame();
    input().release({130, 60});
    frame();
    EXPECT_THAT(heard,
                ElementsAre("begin:none", "drag:-10,0", "drag:-20,10", "drag:0,30", "end:none", "click"));
}

TEST_F(KeyEventManagerTest, PressAndReleaseWithoutMovementIsOneTapAndNoDrag) {
    input().press({50, 50});
    frame(3);
    input().release({50, 50});
    frame();
    EXPECT_THAT(heard, ElementsAre("click"));
}

TEST_F(KeyEventManagerTest, CanceledTouchEndsTheDragWithoutATap) {
    input().press({100, 100});
    frame();
    input().moveTo({90, 100});
    frame();
    // Cancelling closes the drag with end but raises no click. The next press must give a fresh
    // begin, and its movement counts from the new press at (100,100), not from the cancelled
    // position: (100,100) to (100,120) gives (0,-20).
    input().cancel({90, 100});
    frame();
    input().press({100, 100});
    frame();
    input().moveTo({100, 120});
    frame();
    EXPECT_THAT(heard, ElementsAre("begin:none", "drag:10,0", "end:none", "begin:none", "drag:0,-20"));
}

TEST_F(KeyEventManagerTest, BackKeyOnTouchIsBackThenTapAndBackspaceWithMouseIsBackOnly) {
    input().back();
    frame(2);
    input().key(plat::Key::Home);
    frame(2);
    input().key(plat::Key::Backspace);  // not a back key on touch devices
    frame(2);
    EXPECT_THAT(heard, ElementsAre("back", "click", "back", "click"));

    heard.clear();
    useMouse();
    input().key(plat::Key::Backspace);
    frame(2);
    input().back();  // Escape is no back key on the pointer path
    frame(2);
    EXPECT_THAT(heard, ElementsAre("back"));
}

TEST_F(KeyEventManagerTest, MouseDragUsesTheHeldButton) {
    useMouse();
    input().mouseMove({200, 200});
    input().mouseDown();
    frame();  // down and held: no movement yet
    input().mouseMove({180, 200});
    frame();
    frame();  // held still: nothing
    input().mouseMove({180, 230});
    frame();
    input().mouseUp();
    frame();
    input().mouseMove({10, 10});  // moving with the button up drags nothing
    frame();
    EXPECT_THAT(heard, ElementsAre("begin:none", "drag:20,0", "drag:0,-30", "end:none", "click"));
}

TEST_F(KeyEventManagerTest, FailingSubscriberIsLoggedAndTheOthersStillHear) {
    keys.AddHandleOnScreenClick(
        plat::Delegate<>::bind(owner, "fails", [] { throw std::runtime_error("page gone"); }));
    keys.AddHandleOnScreenClick(note("after"));
    input().tap({1, 1});
    frame(2);
    EXPECT_THAT(heard, ElementsAre("click", "after"));
    EXPECT_TRUE(
        kit.platform().log().contains("KeyEventManager HandleOnScreenClick: a callback failed: page gone"));
}

// ---- The object under the pointer ----

class HitsButton : public plat::GraphicRaycaster {
public:
    plat::Node* button = nullptr;
    // The edge at x = 500 splits the table's end points: 300 hits and 700 misses. The press at 400
    // also hits.
    plat::Node* raycast(Vec2 point) const override { return point.x < 500 ? button : nullptr; }
};

// The test sets the current window directly; with open false the lookup falls through to the base
// class and its own window list.
class OneWindowHandler : public WindowHandler {
public:
    WindowInfo window;
    bool open = true;
    const WindowInfo* GetCurrentWindow() override {
        return open ? &window : WindowHandler::GetCurrentWindow();
    }
};

TEST_F(KeyEventManagerTest, DragCarriesTheUiObjectUnderThePointerOfTheCurrentWindow) {
    // Registered before startGame() so that the game creates its window handler as this type; with
    // another type the reference cast below would throw std::bad_cast.
    kit.platform().types().add<OneWindowHandler, WindowHandler>("OneWindowHandler");
    GameManager& manager = kit.startGame();
    auto& windows = dynamic_cast<OneWindowHandler&>(*manager.Window());

    struct Case {
        const char* name;
        bool open, raycaster;
        Vec2 end;
        const char* began;
        const char* ended;
        bool real = false;     // a real canvas, raycaster and image instead of the stand-in
        bool blocked = false;  // the event system switched off
    };
    const Case cases[] = {
        {"hit on both ends", true, true, {300, 100}, "begin:Btn_Close", "end:Btn_Close"},
        {"ends outside the button", true, true, {700, 100}, "begin:Btn_Close", "end:none"},
        {"window without ray-caster", true, false, {300, 100}, "begin:none", "end:none"},
        {"no open window", false, true, {300, 100}, "begin:none", "end:none"},
        {"real raycast", true, true, {300, 100}, "begin:Btn_Close", "end:Btn_Close", true},
        {"real raycast ends outside", true, true, {700, 100}, "begin:Btn_Close", "end:none", true},
        {"interaction blocked", true, true, {300, 100}, "begin:none", "end:none", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        plat::Node& root = kit.scene().createRoot("Page");
        if (c.real) {
            root.addComponent<plat::RectTransform>();
            root.addComponent<plat::Canvas>();
            root.addComponent<plat::GraphicRaycaster>();
            plat::Node& button = root.createChild("Btn_Close");
            auto& rt = button.addComponent<plat::RectTransform>();
            // The rectangle's centre is (250,100), which is the offset added to an anchor point at
            // (540,960). Half the size, 200 by 50, then gives the ranges noted here, so press and
            // first move lie inside and x = 700 outside.
            rt.setAnchoredPosition({-290, -860});  // screen x 50..450, y 50..150
            rt.setSizeDelta({400, 100});
            button.addComponent<plat::Image>();
        } else if (c.raycaster) {
            root.addComponent<HitsButton>().button = &root.createChild("Btn_Close");
        }
        kit.platform().ui().eventSystem().setEnabled(!c.blocked);
        windows.window.WindowObj = plat::Ref<plat::Node>(root);
        windows.open = c.open;
        heard.clear();
        input().press({400, 100});
        frame();
        input().moveTo({350, 100});
        frame();
        input().moveTo(c.end);
        frame();
        input().release(c.end);
        frame();
        // A full pass records begin, drag, drag, end, click, so end is the last entry but one,
        // index 5 - 2 = 3. The size check stops the test before that index could fall outside the
        // list.
        ASSERT_GE(heard.size(), 4u);
        EXPECT_EQ(heard.front(), c.began);
        EXPECT_EQ(heard[heard.size() - 2], c.ended);
        root.destroy();
        frame(20);  // let the quick-tap series lapse
    }
    EXPECT_TRUE(kit.platform().log().contains("窗口列表里没有窗口!!!"));
}

}  // namespace key_event_manager_test
}  // namespace m3
