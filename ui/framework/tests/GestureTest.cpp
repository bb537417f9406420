/*
 * Drives the Gesture component with simulated touches and the mouse, and checks which callbacks it
 * raises and in what order. The fixture binds a listener to each event and writes short words into
 * one list, so a whole gesture reads as begin, moves, an optional tap, and end. Tap distance and
 * drag offset are kept apart as numbers because they need a tolerance.
 */
#include "ui/framework/Gesture.h"

#include "ui/framework/tests/FrameworkFixture.h"

#include "platform/app/Application.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace m3 {
namespace gesture_test {

class GestureTest : public test::FrameworkFixture {
protected:
    // The gesture sits on a scene root of its own, outside the UI canvas. Moves are recorded as
    // whole pixels, so fractions are cut off.
    GestureTest() {
        gesture = &scene().createRoot("Gesture").addComponent<Gesture>();
        gesture->OnGestureBegin.add(
            plat::Delegate<>::bind(*gesture, "b", [this] { heard.push_back("begin"); }));
        gesture->OnGestureEnd.add(plat::Delegate<>::bind(*gesture, "e", [this] { heard.push_back("end"); }));
        gesture->OnGestureTap.add(plat::Delegate<float>::bind(*gesture, "t", [this](float d) {
            heard.push_back("tap");
            tapDistance = d;
        }));
        gesture->OnGestureMove.add(plat::Delegate<plat::Vec2>::bind(*gesture, "m", [this](plat::Vec2 d) {
            heard.push_back("move " + std::to_string(static_cast<int>(d.x)));
        }));
        gesture->OnGestureDrag.add(plat::Delegate<plat::Vec2, plat::Vec2>::bind(
            *gesture, "d", [this](plat::Vec2, plat::Vec2 offset) { lastOffset = offset; }));
    }
    // Press, move and release each get a frame of their own, so the gesture sees them as separate
    // steps and reports a move for the last two.
    void touch(plat::Vec2 from, plat::Vec2 to) {
        runner.input().press(from);
        runner.advance(1);
        runner.input().moveTo(to);
        runner.advance(1);
        runner.input().release(to);
        runner.advance(1);
    }

    Gesture* gesture = nullptr;
    std::vector<std::string> heard;
    float tapDistance = -1.0f;
    plat::Vec2 lastOffset;
};

TEST_F(GestureTest, LiftingWithinFiftyPixelsOfTheBeginIsATap) {
    struct Case {
        float distance;
        bool tap;
    };
    // The limit itself is excluded: 49.9 is a tap and 50 is not.
    const Case cases[] = {{0.0f, true}, {49.9f, true}, {50.0f, false}, {120.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        heard.clear();
        touch({100, 100}, {100 + c.distance, 100});
        const std::string move = "move " + std::to_string(static_cast<int>(c.distance));
        // The second move is 0 because the release comes at the point already reached. The cast
        // cuts 49.9 to 49, just as the listener does.
        std::vector<std::string> expected{"begin", move, "move 0"};
        if (c.tap) expected.push_back("tap");
        expected.push_back("end");
        EXPECT_EQ(heard, expected);
        // The drag offset is measured from the begin point, so it still holds the full distance
        // after the last move of 0.
        EXPECT_NEAR(lastOffset.x, c.distance, 1e-4f);
        EXPECT_EQ(lastOffset.y, 0.0f);
        if (c.tap) {
            EXPECT_FLOAT_EQ(tapDistance, c.distance);
        }
    }
    EXPECT_EQ(gesture->BeginPoint(), (plat::Vec2{100, 100}));
}

// Both the press and the later point (540, 1000) are over the panel. Ending by release and ending
// by cancel must each free the gesture, which the full gesture off the panel then proves.
TEST_F(GestureTest, ATouchThatBeginsOverTheUiRaisesNothingUntilItEnds) {
    imageBox(*root, "Panel", {}, {200, 200});  // screen (440..640, 860..1060)
    for (const bool cancelled : {false, true}) {
        SCOPED_TRACE(cancelled);
        heard.clear();
        runner.input().press({540, 960});
        runner.advance(1);
        EXPECT_TRUE(gesture->IsTouchUI());
        runner.input().moveTo({540, 1000});
        runner.advance(1);
        if (cancelled) {
            runner.input().cancel({540, 1000});
        } else {
            runner.input().release({540, 1000});
        }
        runner.advance(1);
        EXPECT_TRUE(heard.empty());
        EXPECT_FALSE(gesture->IsTouchUI()) << "a cancelled UI touch gives the gesture back too";
        // The next touch, off the UI, is a whole gesture.
        touch({100, 100}, {130, 100});
        EXPECT_EQ(heard, (std::vector<std::string>{"begin", "move 30", "move 0", "tap", "end"}));
    }
}

TEST_F(GestureTest, TheMouseDrivesItUnderTheDesktopProfile) {
    platform().app().setProfile(plat::DeviceProfile::Desktop);
    runner.input().mouseMove({300, 300});
    runner.input().mouseDown();
    runner.advance(2);
    runner.advance(30);
    runner.input().mouseMove({310, 300});
    runner.advance(1);
    // 2, 30 and 1 frames make 33. The gesture begins in the first, so 32 frames of a sixtieth of a
    // second have passed.
    EXPECT_NEAR(gesture->GetGestureDuration(), 32.0 / 60.0, 1e-6);  // begun in the first frame
    runner.input().mouseUp();
    runner.advance(1);
    // The number of moves is left open here; only the start and the last two entries are fixed.
    ASSERT_GE(heard.size(), 3u);
    EXPECT_EQ(heard.front(), "begin");
    EXPECT_EQ(heard[heard.size() - 2], "tap");
    EXPECT_EQ(heard.back(), "end");
    EXPECT_FLOAT_EQ(tapDistance, 10.0f);
    // Touches are not its input under this profile.
    heard.clear();
    touch({100, 100}, {110, 100});
    EXPECT_TRUE(heard.empty());
}

}  // namespace gesture_test
}  // namespace m3
