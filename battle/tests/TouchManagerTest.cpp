/*
 * Runs the touch component inside a headless game, feeds it scripted finger and mouse input, and
 * compares the events it raises with an expected text journal. Each gesture case builds its own
 * rig, which subscribes to the component's seven events and lets one frame pass for start-up.
 * Every step of the script then queues its input, advances one frame, and the handlers append what
 * they hear, stamped with the frame number. Two further tests cover the component's lifetime and
 * the desktop's second finger.
 */
#include "battle/TouchManager.h"

#include "platform/HeadlessRunner.h"
#include "platform/app/Application.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace m3 {
namespace touch_manager_test {

using plat::DeviceProfile;
using plat::Vec2;

// A headless game with the component in its scene, every event written to one journal as
// "FRAME:kind(x,y)" or "FRAME:kind/d" for the two-finger distance.
class TouchRig {
public:
    explicit TouchRig(DeviceProfile profile) {
        runner.platform().app().setProfile(profile);
        plat::Node& node = runner.platform().scenes().activeScene().createRoot("TouchManager");
        touch = &node.addComponent<TouchManager>();
        listen(touch->OneTouchBeginHandler, "begin", true);
        listen(touch->OneTouchMovedHandler, "moved", true);
        listen(touch->OneTouchEndedHandler, "end", true);
        listen(touch->TwoTouchBeginHandler, "twoBegin", false);
        listen(touch->TwoTouchMovedHandler, "twoMoved", false);
        listen(touch->TwoTouchEndHandler, "twoEnd", false);
        listen(touch->MultiTouchBeginHandler, "multi", false);
        runner.advance(1);  // started
        // The start-up frame is left out of the count, so the events of the first played step
        // carry frame 1.
        frame = 0;
    }

    // The handler captures the rig's address, so a rig must stay where it was built once it
    // listens. Whole coordinates print without decimals under %g, and distances are rounded to two
    // places.
    void listen(TouchManager::TouchEvent& event, std::string kind, bool position) {
        event.add(TouchManager::TouchEventHandler::bindUnowned(
            this, kind, [this, kind, position](Vec2 at, float distance) {
                char text[96];
                if (position)
                    std::snprintf(text, sizeof text, "%d:%s(%g,%g)", frame, kind.c_str(), at.x, at.y);
                else
                    std::snprintf(text, sizeof text, "%d:%s/%.2f", frame, kind.c_str(), distance);
                heard += (heard.empty() ? "" : " ") + std::string(text);
            }));
    }

    // One frame per step: ops separated by ';' ("p F X Y" press, "m F X Y" move, "r F X Y"
    // release of finger F; "md X Y", "mm X Y", "mu" for the mouse; "w D" a wheel turn; "off" and
    // "on" switch the component; "-" nothing).
    void play(const std::vector<std::string>& steps) {
        // All operations of one step reach the input before the frame runs, so "r 0 100 100;p 1
        // 500 500" lifts one finger and presses another within the same frame.
        plat::ScriptedInput& input = runner.input();
        for (const std::string& step : steps) {
            std::istringstream ops(step);
            std::string op;
            while (std::getline(ops, op, ';')) {
                std::istringstream words(op);
                std::string what;
                words >> what;
                // The meaning of the numbers depends on the word: for p, m and r the first is the
                // finger and the next two the position, for the mouse the first two are the
                // position, and for w the first is the turn. Numbers that are not given stay 0.
                float a = 0, b = 0, c = 0;
                words >> a >> b >> c;
                if (what == "p") input.press({b, c}, static_cast<int>(a));
                if (what == "m") input.moveTo({b, c}, static_cast<int>(a));
                if (what == "r") input.release({b, c}, static_cast<int>(a));
                if (what == "md") {
                    // The mouse moves before the button goes down, so the press lands on the given
                    // point and not on the previous one.
                    input.mouseMove({a, b});
                    input.mouseDown();
                }
                if (what == "mm") input.mouseMove({a, b});
                if (what == "mu") input.mouseUp();
                if (what == "w") input.wheel({0.0f, a});
                // Only the component is switched; scripted input keeps arriving while it is off,
                // which lets a case move or lift a finger unnoticed.
                if (what == "off") touch->EnableTouch = false;
                if (what == "on") touch->EnableTouch = true;
            }
            // Counted before the frame runs, because the handlers read the number while it runs.
            ++frame;
            runner.advance(1);
        }
    }

    plat::HeadlessRunner runner;
    // Belongs to the node in the runner's scene; the rig only points at it.
    TouchManager* touch = nullptr;
    int frame = 0;
    std::string heard;
};

// The expected text is the entire journal, so an extra, missing or reordered event fails the case
// as surely as a wrong position.
struct GestureCase {
    const char* name;
    DeviceProfile profile;
    std::vector<std::string> steps;
    const char* heard;
};

class TouchManagerGestureTest : public ::testing::TestWithParam<GestureCase> {};

TEST_P(TouchManagerGestureTest, RaisesTheEventsOfTheGesture) {
    const GestureCase& gesture = GetParam();
    TouchRig rig(gesture.profile);
    rig.play(gesture.steps);
    EXPECT_EQ(rig.heard, gesture.heard);
}

// In the case where one of two fingers lifts, step 3 widens the gap from 200 to 300 and twoMoved
// reports 0.09, so the distance is a scaled figure and not pixels. The lift in step 4 raises only
// multi, twoEnd follows in frame 5, and the last finger's release in step 6 raises nothing. Drags
// differ by device: a touch move reports the new point, a mouse move the point before it, while
// the end reports the current point on both.
const GestureCase kGestures[] = {
    // ---- Touch screen ----
    {"TapIsBeginAndEndWithNoMove",
     DeviceProfile::Android,
     {"p 0 100 200", "r 0 100 200", "-"},
     "1:begin(100,200) 2:end(100,200)"},
    {"DragReportsEachMove",
     DeviceProfile::Android,
     {"p 0 10 20", "m 0 30 20", "m 0 50 20", "r 0 50 20"},
     "1:begin(10,20) 2:moved(30,20) 3:moved(50,20) 4:end(50,20)"},
    {"ALiftDuringTwoFingersRaisesNoOneTouchEnd",
     DeviceProfile::Android,
     {"p 0 100 100", "p 1 300 100", "m 1 400 100", "r 0 100 100", "-", "r 1 400 100", "-"},
     "1:begin(100,100) 2:multi/0.00 2:twoBegin/0.00 3:multi/0.00 3:twoMoved/0.09 4:multi/0.00 5:twoEnd/0.00"},
    {"BothLiftingInOneFrameEndTwiceOverTwoFrames",
     DeviceProfile::Android,
     {"p 0 100 100", "p 1 300 100", "r 0 100 100;r 1 300 100", "-"},
     "1:begin(100,100) 2:multi/0.00 2:twoBegin/0.00 3:twoEnd/0.00 4:twoEnd/0.00"},
    {"AReplacedFingerRaisesNoMoveAndNoEnd",
     DeviceProfile::Android,
     {"p 0 100 100", "r 0 100 100;p 1 500 500", "-", "m 1 520 500", "r 1 520 500", "-"},
     "1:begin(100,100) 2:multi/0.00 2:twoBegin/0.00 3:twoEnd/0.00"},
    {"OffMidGestureRaisesNothingAndOnContinues",
     DeviceProfile::Android,
     {"p 0 10 10", "off;m 0 20 10", "m 0 30 10", "on;m 0 40 10", "r 0 40 10"},
     "1:begin(10,10) 4:moved(40,10) 5:end(40,10)"},
    {"OffRaisesNothingForAWholeTap", DeviceProfile::Android, {"off;p 0 10 10", "r 0 10 10", "on", "-"}, ""},
    // ---- Mouse ----
    {"ClickIsBeginAndEnd",
     DeviceProfile::Desktop,
     {"md 100 200", "mu", "-"},
     "1:begin(100,200) 2:end(100,200)"},
    {"DragReportsThePreviousPosition",
     DeviceProfile::Desktop,
     {"md 10 20", "mm 30 20", "mm 50 20", "mu"},
     "1:begin(10,20) 2:moved(10,20) 3:moved(30,20) 4:end(50,20)"},
    {"AHeldMouseThatDoesNotMoveRaisesNoMove",
     DeviceProfile::Desktop,
     {"md 10 20", "-", "-", "mm 15 20", "mu"},
     "1:begin(10,20) 4:moved(10,20) 5:end(15,20)"},
    {"MouseOffMidGestureRaisesNothingAndOnContinues",
     DeviceProfile::Desktop,
     {"md 10 10", "off;mm 20 10", "on;mm 40 10", "mu"},
     "1:begin(10,10) 3:moved(10,10) 4:end(40,10)"},
    {"AWheelIsATwoFingerMoveEndedWhileTheButtonIsHeld",
     DeviceProfile::Desktop,
     {"md 10 10", "w 2", "-", "mu"},
     "1:begin(10,10) 2:twoMoved/2.00 3:twoEnd/0.00 4:end(10,10)"},
};

INSTANTIATE_TEST_SUITE_P(Gestures, TouchManagerGestureTest, ::testing::ValuesIn(kGestures),
                         [](const ::testing::TestParamInfo<GestureCase>& info) {
                             // The name becomes part of the test's name, so it must be unique in
                             // the table and hold only letters, digits and underscores.
                             return std::string(info.param.name);
                         });

TEST(TouchManagerTest, TheInstanceIsNoneOnceTheComponentIsDestroyed) {
    plat::HeadlessRunner runner;
    plat::Node& node = runner.platform().scenes().activeScene().createRoot("TouchManager");
    TouchManager& touch = node.addComponent<TouchManager>();
    // The instance is available as soon as the component is added, but it counts as initialised
    // only after its first frame.
    EXPECT_EQ(TouchManager::GetInstance(), &touch);
    EXPECT_FALSE(TouchManager::IsInited());
    runner.advance(1);
    EXPECT_TRUE(TouchManager::IsInited());
    int heard = 0;
    int other = 0;
    touch.OneTouchBeginHandler.add(
        TouchManager::TouchEventHandler::bindUnowned(&heard, "n", [&](Vec2, float) { ++heard; }));
    // Removing what was never added does nothing; an unknown kind raises nothing.
    touch.OneTouchBeginHandler.remove(
        TouchManager::TouchEventHandler::bindUnowned(&other, "n", [](Vec2, float) {}));
    // The handler removed above shares the name "n" but has another owner, so hearing this event
    // shows that the name alone does not pick the handler to remove.
    touch.RaiseEvent(TouchType::OneTouchBegin, {1, 2}, 0);
    touch.RaiseEvent(static_cast<TouchType>(9), {1, 2}, 0);
    EXPECT_EQ(heard, 1);
    node.destroy();
    // The instance is checked after a frame has followed the destroy call, so the test promises
    // nothing about the moment in between.
    runner.advance(1);
    EXPECT_EQ(TouchManager::GetInstance(), nullptr);
    EXPECT_FALSE(TouchManager::IsInited());
}

TEST(TouchManagerTest, TheSecondFingerOfTheDesktopIsTheMouseWhileLeftAltIsHeld) {
    TouchRig rig(DeviceProfile::Desktop);
    // Read before any key or mouse input, so this is the position reported at rest.
    EXPECT_EQ(rig.touch->GetSecondFingerPosition(), (Vec2{540, 960}));
    // The key is never released, so it is still held in the frame that play runs.
    rig.runner.input().keyDown(plat::Key::LeftAlt);
    rig.play({"md 200 300"});
    EXPECT_EQ(rig.touch->GetSecondFingerPosition(), (Vec2{200, 300}));
}

}  // namespace touch_manager_test
}  // namespace m3
