/*
 * Checks how frame times turn into game time, fixed steps and calendar time. Except in the last
 * test, time comes from a HeadlessRunner: a test changes settings through
 * runner.platform().time(), lets advance(frames, seconds) run the frames, then reads the results.
 * The time scale is set before advance, since it shapes the deltas of the frames that follow.
 * Physics is a probe component whose counters show how many fixed steps those frames caused.
 */
#include "platform/time/Time.h"

#include "platform/HeadlessRunner.h"
#include "platform/time/VirtualClock.h"

#include <gtest/gtest.h>

#include <chrono>

namespace m3::plat {
namespace time_test {

TEST(TimeTest, FrameDeltasFollowTheClockTheScaleAndTheCap) {
    struct Case {
        double frameSeconds;
        double timeScale;
        double expectedDelta;
        double expectedUnscaled;
    };
    // The cap cuts the raw frame time before the scale applies: in the last case 2 s becomes 1/3 s
    // and is then tripled to 1 s, so a scaled delta can exceed the cap.
    const Case cases[] = {
        {1.0 / 60.0, 1.0, 1.0 / 60.0, 1.0 / 60.0},
        {0.1, 0.5, 0.05, 0.1},
        {0.1, 0.0, 0.0, 0.1},              // paused: game time stands still
        {2.0, 1.0, 1.0 / 3.0, 1.0 / 3.0},  // a long frame is capped
        {2.0, 3.0, 1.0, 1.0 / 3.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frameSeconds);
        HeadlessRunner runner;
        Time& time = runner.platform().time();
        ASSERT_TRUE(time.setTimeScale(c.timeScale));
        runner.advance(3, c.frameSeconds);
        EXPECT_NEAR(time.deltaTime(), c.expectedDelta, 1e-12);
        EXPECT_NEAR(time.unscaledDeltaTime(), c.expectedUnscaled, 1e-12);
        EXPECT_NEAR(time.time(), 3 * c.expectedDelta, 1e-9);
        EXPECT_NEAR(time.unscaledTime(), 3 * c.expectedUnscaled, 1e-9);
        EXPECT_NEAR(time.realtimeSinceStartup(), 3 * c.frameSeconds, 1e-9);  // never capped
        EXPECT_EQ(time.frameCount(), 3);
    }
}

TEST(TimeTest, RefusesNegativeOrNonNumberSettings) {
    HeadlessRunner runner;
    Time& time = runner.platform().time();
    EXPECT_FALSE(time.setTimeScale(-1.0));
    // NaN compares false with every number, so a plain "below zero" test would let it through.
    EXPECT_FALSE(time.setTimeScale(std::nan("")));
    EXPECT_FALSE(time.setFixedDeltaTime(0.0));
    EXPECT_FALSE(time.setMaxDeltaTime(-0.5));
    // A refused call leaves the value in force untouched, here the defaults.
    EXPECT_EQ(time.timeScale(), 1.0);
    EXPECT_EQ(time.fixedDeltaTime(), 0.02);
}

class Physics : public Component {
public:
    int steps = 0;
    // Holds the running total at the end of a frame, not the steps of that frame alone.
    std::vector<int> perFrame;

protected:
    void fixedUpdate() override { ++steps; }
    void lateUpdate() override { perFrame.push_back(steps); }
};

TEST(TimeTest, FixedStepsConsumeScaledTimeAtMostFivePerFrame) {
    struct Case {
        int frames;
        double frameSeconds;
        double timeScale;
        int expectedSteps;
    };
    // Steps due are scaled time / 0.02 s: 60 frames of 1/60 s at scale 0.5 give 0.5 s, hence 25.
    const Case cases[] = {
        {60, 1.0 / 60.0, 1.0, 50},  // one second of 50 Hz steps
        {50, 0.02, 1.0, 50},        // exactly one per frame, despite rounding
        {60, 1.0 / 60.0, 0.5, 25}, {60, 1.0 / 60.0, 0.0, 0},
        {1, 0.3, 1.0, 5},  // 15 due, capped at 5; the backlog is dropped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expectedSteps);
        HeadlessRunner runner;
        ASSERT_TRUE(runner.platform().time().setTimeScale(c.timeScale));
        Physics& physics =
            runner.platform().scenes().activeScene().createRoot("World").addComponent<Physics>();
        runner.advance(1, 0.0);  // start it, no time yet
        runner.advance(c.frames, c.frameSeconds);
        EXPECT_EQ(physics.steps, c.expectedSteps);
    }
    // The 0.3 s frame runs 5 of its 15 steps and the 0.02 s frame adds 1, making 6. Had the other
    // 10 been kept, the second frame would have run 5 again and ended at 10.
    HeadlessRunner runner;
    Physics& physics = runner.platform().scenes().activeScene().createRoot("World").addComponent<Physics>();
    runner.advance(1, 0.0);
    runner.advance(1, 0.3);
    runner.advance(1, 0.02);
    EXPECT_EQ(physics.perFrame.back(), 6);  // the dropped backlog does not come back
}

TEST(TimeTest, CalendarAndBootTimeComeFromTheOneClockSource) {
    HeadlessRunner runner;
    VirtualClock& clock = runner.clock();
    Time& time = runner.platform().time();
    const UtcTime start = time.utcNow();
    clock.setLocalOffset(std::chrono::hours(8));
    clock.setBootMillis(5000);
    // Two frames of 0.25 s stay below the 1/3 s cap and move UTC and boot time by 500 ms.
    runner.advance(2, 0.25);
    EXPECT_EQ(time.utcNow() - start, std::chrono::milliseconds(500));
    EXPECT_EQ(time.localNow() - time.utcNow(), std::chrono::hours(8));
    EXPECT_EQ(time.bootMillis(), 5500);

    clock.jumpUtc(std::chrono::hours(-1));  // the user turns the device clock back
    EXPECT_EQ(time.utcNow() - start, std::chrono::milliseconds(500) - std::chrono::hours(1));
    EXPECT_NEAR(time.realtimeSinceStartup(), 0.5, 1e-12);  // real time is not affected
}

TEST(TimeTest, SystemClockRunsForward) {
    SystemClock clock;
    const double real = clock.realSeconds();
    const int64_t boot = clock.bootMillis();
    // Two reads may fall on the same clock tick, so equal values pass.
    EXPECT_GE(clock.realSeconds(), real);
    EXPECT_GT(boot, 0);
    EXPECT_GT(clock.utcNow().time_since_epoch().count(), 0);
}

}  // namespace time_test
}  // namespace m3::plat
