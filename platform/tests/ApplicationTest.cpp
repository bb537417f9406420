/*
 * Checks how Application hands focus and pause reports to listeners and how it keeps the screen
 * size. The report calls only queue; the listeners hear them when runner.advance pumps a frame, so
 * the tests look at `seen` before and after an advance. Screen size needs no frame: a change shows
 * at once in the getters and in the size of a root canvas.
 */
#include "platform/app/Application.h"

#include "platform/HeadlessRunner.h"
#include "platform/ui/Canvas.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace m3::plat {
namespace application_test {

using ::testing::ElementsAre;

// GoogleTest builds a new fixture for each test, so the queue, the listeners and the screen size
// start fresh.
class ApplicationTest : public ::testing::Test {
protected:
    Application& app() { return runner.platform().app(); }
    // Adds another root on each call, so a test that binds several listeners to one owner keeps
    // the reference.
    Node& owner() { return runner.platform().scenes().activeScene().createRoot("Owner"); }

    HeadlessRunner runner;
    std::vector<std::string> seen;
};

TEST_F(ApplicationTest, ReportsReachListenersInTheNextPumpInTheOrderTheyCame) {
    Node& node = owner();
    app().focusChanged().add(Delegate<bool>::bind(
        node, "focus", [&](bool f) { seen.push_back(std::string("focus:") + (f ? "1" : "0")); }));
    app().pauseChanged().add(Delegate<bool>::bind(
        node, "pause", [&](bool p) { seen.push_back(std::string("pause:") + (p ? "1" : "0")); }));
    // Pause is reported first although the focus listener was added first: the expected order can
    // only come from one order of reports shared by both events.
    app().reportPause(true);
    app().reportFocus(false);
    app().reportFocus(true);
    EXPECT_TRUE(seen.empty());  // nothing inside the report
    runner.advance(1);
    EXPECT_THAT(seen, ElementsAre("pause:1", "focus:0", "focus:1"));
    runner.advance(1);
    EXPECT_EQ(seen.size(), 3u);  // handed out once
}

TEST_F(ApplicationTest, FailingListenerIsLoggedAndTheOthersStillHear) {
    Node& node = owner();
    app().focusChanged().add(
        Delegate<bool>::bind(node, "fails", [](bool) { throw std::runtime_error("bad"); }));
    // Added after the failing listener, so "heard" proves that the exception did not end the run.
    app().focusChanged().add(Delegate<bool>::bind(node, "hears", [&](bool) { seen.push_back("heard"); }));
    app().reportFocus(true);
    runner.advance(1);
    EXPECT_THAT(seen, ElementsAre("heard"));
    EXPECT_TRUE(runner.platform().log().contains("focus report: a listener failed: bad"));
}

TEST_F(ApplicationTest, ScreenSizeMustBePositive) {
    EXPECT_EQ(app().screenWidth(), 1080);
    EXPECT_EQ(app().screenHeight(), 1920);
    // One bad side is enough to refuse the pair, and the good side is not stored either: the width
    // stays 1080, not 100.
    EXPECT_FALSE(app().setScreenSize(0, 100));
    EXPECT_FALSE(app().setScreenSize(100, -1));
    EXPECT_EQ(app().screenWidth(), 1080);
    EXPECT_TRUE(app().setScreenSize(1080, 2340));
    EXPECT_EQ(app().screenHeight(), 2340);
}

TEST_F(ApplicationTest, RootCanvasCoversTheScreenInCanvasUnits) {
    Node& root = owner();
    Canvas& canvas = root.addComponent<Canvas>();
    Canvas& nested = root.createChild("Panel").addComponent<Canvas>();
    ASSERT_TRUE(app().setScreenSize(720, 1280));
    EXPECT_TRUE(canvas.isRootCanvas());
    EXPECT_FALSE(nested.isRootCanvas());
    EXPECT_EQ(canvas.size(), (Vec2{720.0f, 1280.0f}));
    ASSERT_TRUE(canvas.setScaleFactor(0.5f));
    // Canvas size is screen size divided by scale factor: 720 / 0.5 = 1440 and 1280 / 0.5 = 2560.
    EXPECT_EQ(canvas.size(), (Vec2{1440.0f, 2560.0f}));
    // A factor of zero would leave that division without a result, so it is refused and the last
    // good factor stays.
    EXPECT_FALSE(canvas.setScaleFactor(0.0f));
    EXPECT_EQ(canvas.scaleFactor(), 0.5f);
}

}  // namespace application_test
}  // namespace m3::plat
