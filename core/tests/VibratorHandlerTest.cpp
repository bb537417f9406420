/*
 * Runs the vibration handler in a headless game whose native vibration method is answered by a
 * recorder, which keeps the duration, amplitude and time of each pulse. Tests move time with
 * seconds(), in frames of 0.01 s, and compare pulse times with a tolerance of 0.011, just over one
 * frame. Most use the game manager's handler; tests that need another starting state add a
 * component of their own after preparing the settings or the device profile.
 */
#include "core/app/VibratorHandler.h"

#include "core/tests/AppTestKit.h"

#include "platform/device/NativeBridge.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace m3 {
namespace vibrator_handler_test {

class VibratorHandlerTest : public ::testing::Test {
protected:
    VibratorHandlerTest() {
        kit.startGame();
        // Each pulse, with the moment it reached the native class.
        kit.platform()
            .bridge()
            .define(std::string(Vibrator::VibrateClass))
            .answer("playSingleVibrate", [this](const plat::NativeArgs& args) {
                // Argument 0 is the activity object, so the duration and amplitude are at 1 and 2;
                // at() throws if the call passed fewer.
                pulses.push_back({std::get<int32_t>(args.at(1)), std::get<int32_t>(args.at(2)),
                                  kit.platform().time().realtimeSinceStartup() - start});
                return plat::NativeValue{};
            });
        // The recorder reads start through this when a pulse arrives, so setting it after the
        // definition is enough.
        start = kit.platform().time().realtimeSinceStartup();
    }
    VibratorHandler& vibrator() { return *GameManager::instance()->Vibrator(); }
    // Rounded, because a quotient that lands just below a whole number would lose a frame in a
    // plain cast. seconds(0.1) runs 10 frames.
    void seconds(double s) { kit.runner.advance(int(std::lround(s / 0.01)), 0.01); }
    // Resets the recording only, not the handler: an earlier pattern must be over before the next
    // one is measured.
    void restartClock() {
        pulses.clear();
        start = kit.platform().time().realtimeSinceStartup();
    }

    struct Pulse {
        int duration;
        int amplitude;
        double at;
    };
    test::AppTestKit kit;
    std::vector<Pulse> pulses;
    double start = 0.0;
};

TEST_F(VibratorHandlerTest, TwoTapsInOneFrameGiveOnePulse) {
    vibrator().SingleLightVibrate();
    vibrator().SingleLightVibrate();
    seconds(0.1);
    ASSERT_EQ(pulses.size(), 1u);
    EXPECT_EQ(pulses[0].duration, 16);
    EXPECT_EQ(pulses[0].amplitude, 90);
    const auto calls = kit.platform().bridge().callsTo(Vibrator::VibrateClass, "playSingleVibrate");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(std::get<plat::NativeObject>(calls[0].args.at(0)).className,
              plat::NativeBridge::kActivityClass);
}

TEST_F(VibratorHandlerTest, ABusyPatternDropsNewOnesUntilItsTimeIsOver) {
    vibrator().RepeatThreeTimesVibrate();
    seconds(0.1);
    vibrator().SingleHeavyVibrate();  // 0.1 s in: dropped
    seconds(0.2);
    vibrator().SingleHeavyVibrate();  // 0.3 s in: plays
    seconds(0.05);
    // Three pulses from the pattern, expected at 0, 0.08 and 0.16 s, and one from the second heavy
    // call.
    ASSERT_EQ(pulses.size(), 4u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(pulses[i].duration, 18);
        EXPECT_NEAR(pulses[i].at, 0.08 * i, 0.011);
    }
    EXPECT_NEAR(pulses[3].at, 0.3, 0.011);
}

TEST_F(VibratorHandlerTest, APulseTrainCountsItsPulsesWithTheLongerSpacingAndBlocksForItsDuration) {
    struct Case {
        float duration;
        std::size_t pulses;
        double last;
    };
    // The last pulse follows from the 0.08 s spacing: 5 pulses end at 4 * 0.08 = 0.32 and 24 at 23
    // * 0.08 = 1.84. A duration of 0.05 gives no pulse but still keeps the handler busy.
    const Case cases[] = {
        {0.5f, 5, 0.32}, {1.0f, 10, 0.72}, {1.7f, 17, 1.28}, {2.3f, 24, 1.84}, {0.05f, 0, 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.duration);
        restartClock();
        vibrator().VibrateWithDuration(c.duration);
        // Stops 0.02 s before the end, and the later step goes 0.02 s past it, so the busy state
        // has to end inside that window.
        seconds(c.duration - 0.02);
        EXPECT_TRUE(vibrator().IsVibrating());
        vibrator().SingleLightVibrate();  // still busy: dropped
        ASSERT_EQ(pulses.size(), c.pulses);
        // back() on an empty vector is undefined, so the case without pulses skips it.
        if (c.pulses) {
            EXPECT_NEAR(pulses.back().at, c.last, 0.011);
        }
        for (const Pulse& p : pulses) EXPECT_EQ(p.amplitude, 170);
        seconds(0.04);
        EXPECT_FALSE(vibrator().IsVibrating());
    }
}

TEST_F(VibratorHandlerTest, PulsesRunOnRealTimeWhileTheGameIsPaused) {
    // Scaled time stands still from here, so pulses that still arrive must be timed on the real
    // clock.
    kit.platform().time().setTimeScale(0.0);
    vibrator().RepeatThreeTimesVibrate();
    seconds(0.3);
    EXPECT_EQ(pulses.size(), 3u);
    EXPECT_FALSE(vibrator().IsVibrating());
}

TEST_F(VibratorHandlerTest, TheStoredSwitchSilencesEveryPatternAndIsStoredWhenChanged) {
    // Stored before the component is added, so the new handler starts with the switch off.
    kit.platform().prefs().setString("VibratorState", "False");
    VibratorHandler& off = kit.scene().createRoot("Off").addComponent<VibratorHandler>();
    EXPECT_FALSE(off.IsVibratorOpen());
    off.SingleLightVibrate();
    off.RepeatThreeTimesVibrate();
    off.VibrateWithDuration(1.0f);
    // Longer than the one-second train, so a pulse that was only delayed would still be recorded.
    seconds(1.5);
    EXPECT_TRUE(pulses.empty());
    off.IsVibratorOpen(true);
    EXPECT_EQ(kit.platform().prefs().getString("VibratorState"), "True");
}

TEST_F(VibratorHandlerTest, WithoutTheNativeClassEveryCallIsSilent) {
    EXPECT_TRUE(vibrator().CanVibrator());
    // The handler checked above was made under the earlier profile; the one added next starts
    // under Desktop.
    kit.platform().app().setProfile(plat::DeviceProfile::Desktop);
    VibratorHandler& desktop = kit.scene().createRoot("Desktop").addComponent<VibratorHandler>();
    EXPECT_FALSE(desktop.CanVibrator());
    desktop.SingleHeavyVibrate();
    seconds(0.1);
    EXPECT_TRUE(pulses.empty());
}

TEST_F(VibratorHandlerTest, HostileDurationsGiveNoPulseOrABoundedTrain) {
    struct Case {
        float duration;
        bool busyAfterAFrame;
        std::size_t scheduled;  // pulse calls pending
    };
    const Case cases[] = {
        {std::nanf(""), false, 0}, {-1.0f, false, 0}, {1e30f, true, VibratorHandler::kMaxPulses}};
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.duration);
        // A handler per case, so a busy one cannot drop the next case's request.
        VibratorHandler& h =
            kit.scene().createRoot("V" + std::to_string(i++)).addComponent<VibratorHandler>();
        h.VibrateWithDuration(c.duration);
        // Asked before a frame runs, while calls just scheduled are still pending.
        EXPECT_EQ(kit.platform().calls().isInvoking(h, "VibratePulse"), c.scheduled > 0);
        seconds(0.01);
        EXPECT_EQ(h.IsVibrating(), c.busyAfterAFrame);
        // Clears what the huge duration left scheduled, so no pulse call outlives its case.
        kit.platform().calls().cancelInvoke(h);
    }
}

}  // namespace vibrator_handler_test
}  // namespace m3
