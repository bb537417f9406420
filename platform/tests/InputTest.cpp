/*
 * Feeds scripted touches, clicks, wheel turns and keys to a headless runner and checks what a
 * component sees of them frame by frame. The fixture puts a reader into the active scene; its
 * update turns the current input state into one line of text, and the tests compare the collected
 * lines with the frames they expect. A test first queues its events on the scripted input and then
 * advances the runner, so the number of frames advanced is also the number of lines to expect.
 */
#include "platform/input/Input.h"

#include "platform/HeadlessRunner.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace m3::plat {
namespace input_test {

using ::testing::ElementsAre;

std::string phaseText(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began: return "began";
        case TouchPhase::Moved: return "moved";
        case TouchPhase::Stationary: return "still";
        case TouchPhase::Ended: return "ended";
        case TouchPhase::Canceled: return "canceled";
    }
    // Reached only by a value that is none of the enumerators; without a default label a compiler
    // can warn about a phase that has no text here.
    return "?";
}

// Reads the input state in update, as game code does, one line per frame.
class InputReader : public Component {
public:
    std::vector<std::string> frames;

protected:
    void update() override {
        const Input& in = platform().input();
        std::string line;
        for (std::size_t i = 0; i < in.touchCount(); ++i) {
            const Touch& t = in.touch(i);
            // Coordinates are cut to whole numbers, and only the x part of the delta is shown, so
            // a purely vertical move would read d0.
            line += "touch" + std::to_string(t.fingerId) + ":" + phaseText(t.phase) + "(" +
                    std::to_string(static_cast<int>(t.position.x)) + "," +
                    std::to_string(static_cast<int>(t.position.y)) + " d" +
                    std::to_string(static_cast<int>(t.delta.x)) + ") ";
        }
        if (in.mouseButtonDown(MouseButton::Left)) line += "left-down ";
        if (in.mouseButton(MouseButton::Left)) line += "left-held ";
        if (in.mouseButtonUp(MouseButton::Left)) line += "left-up ";
        if (in.mouseScrollDelta().y != 0.0f)
            line += "wheel" + std::to_string(static_cast<int>(in.mouseScrollDelta().y)) + " ";
        if (in.keyDown(Key::Escape)) line += "back-down ";
        if (in.key(Key::Escape)) line += "back-held ";
        if (in.keyUp(Key::Escape)) line += "back-up ";
        // Each part ends in a space, so the last one is dropped; pop_back on an empty string would
        // be undefined.
        if (!line.empty()) line.pop_back();
        // Empty lines are kept too, so that the index in frames is the frame's number.
        frames.push_back(line);
    }
};

class InputTest : public ::testing::Test {
protected:
    InputTest()
        : reader(runner.platform().scenes().activeScene().createRoot("Reader").addComponent<InputReader>()) {
        // One frame runs and its line is thrown away, so entry 0 belongs to the first frame a test
        // advances.
        runner.advance(1);
        reader.frames.clear();
    }

    // Must stay declared before reader: members are initialised in this order, and the reader is
    // created in this runner's scene.
    HeadlessRunner runner;
    InputReader& reader;
};

TEST_F(InputTest, TapIsDownInOneFrameAndUpInTheNext) {
    runner.input().tap({100, 200});
    runner.advance(3);
    EXPECT_THAT(reader.frames, ElementsAre("touch0:began(100,200 d0)", "touch0:ended(100,200 d0)", ""));
}

TEST_F(InputTest, DragMovesAddUpWithinAFrameAndHoldStillOtherwise) {
    ScriptedInput& script = runner.input();
    script.press({10, 10});
    script.moveTo({20, 10});  // waits: the press keeps the place it began
    runner.advance(1);
    // The waiting move to 20 and this one land in the same frame and show as one move of 50 - 10 =
    // 40; the release later adds its own 60 - 50 = 10.
    script.moveTo({50, 10});
    runner.advance(1);
    runner.advance(1);
    script.release({60, 10});
    runner.advance(2);
    EXPECT_THAT(reader.frames, ElementsAre("touch0:began(10,10 d0)", "touch0:moved(50,10 d40)",
                                           "touch0:still(50,10 d0)", "touch0:ended(60,10 d10)", ""));
}

TEST_F(InputTest, FingersAreListedInTheOrderTheyWentDown) {
    ScriptedInput& script = runner.input();
    // The higher id goes down first, so a list sorted by id would fail the test.
    script.press({1, 1}, 7);
    script.press({2, 2}, 3);
    runner.advance(1);
    script.release({1, 1}, 7);
    runner.advance(1);
    runner.advance(1);
    EXPECT_THAT(reader.frames,
                ElementsAre("touch7:began(1,1 d0) touch3:began(2,2 d0)",
                            "touch7:ended(1,1 d0) touch3:still(2,2 d0)", "touch3:still(2,2 d0)"));
    // Finger 3 is still down after the last frame, while finger 7 was listed as ended for one
    // frame and is then gone.
    EXPECT_EQ(runner.platform().input().touchById(3)->position, (Vec2{2, 2}));
    EXPECT_EQ(runner.platform().input().touchById(7), nullptr);
}

TEST_F(InputTest, MouseClickAndWheelAreSeenFrameByFrame) {
    ScriptedInput& script = runner.input();
    script.click({5, 5});
    // Both turns wait behind the click's release, so they show in the second frame, added up to 1
    // + 2 = 3.
    script.wheel({0, 1});
    script.wheel({0, 2});
    runner.advance(3);
    EXPECT_THAT(reader.frames, ElementsAre("left-down left-held", "left-up wheel3", ""));
    EXPECT_EQ(runner.platform().input().mousePosition(), (Vec2{5, 5}));
}

TEST_F(InputTest, BackKeyPressIsDownHeldThenUp) {
    runner.input().back();
    // The release takes the second frame, so this press is seen as down only in the third and as
    // merely held in the fourth.
    runner.input().keyDown(Key::Escape);  // pressed again and held
    runner.advance(4);
    EXPECT_THAT(reader.frames,
                ElementsAre("back-down back-held", "back-up", "back-down back-held", "back-held"));
}

TEST_F(InputTest, EventsAreNeverReordered) {
    // The key press waits behind the tap's release, which waits for the next frame.
    ScriptedInput& script = runner.input();
    script.tap({1, 1});
    script.keyDown(Key::Escape);
    runner.advance(2);
    EXPECT_THAT(reader.frames,
                ElementsAre("touch0:began(1,1 d0)", "touch0:ended(1,1 d0) back-down back-held"));
    EXPECT_EQ(runner.platform().input().queuedCount(), 0u);
}

TEST_F(InputTest, EventsForFingersThatAreNotDownChangeNothing) {
    ScriptedInput& script = runner.input();
    script.moveTo({9, 9}, 4);
    script.release({9, 9}, 4);
    script.mouseUp();
    runner.advance(1);
    EXPECT_THAT(reader.frames, ElementsAre(""));
}

}  // namespace input_test
}  // namespace m3::plat
