/*
 * Turns nodes with three rotation components and compares their angles with speed times elapsed
 * time. A check in mid-motion allows an error of about one step, while a check at rest or on a
 * restored angle allows only rounding. Spinners share their saved angle through static state, so
 * the spinner test clears it on entry and on exit.
 */
#include "ui/effects/Rotate.h"
#include "ui/effects/SelfRotation.h"
#include "ui/effects/SplashRotation.h"

#include "platform/HeadlessRunner.h"
#include "platform/anim/TweenTargets.h"
#include "platform/scene/Node.h"

#include <gtest/gtest.h>

namespace m3 {
namespace rotation_test {

float localZ(plat::Node& n) {
    return plat::eulerAngles(n.transform().localRotation()).z;
}

TEST(RotationTest, ASpinnerThatReappearsGoesOnFromTheLastSavedAngle) {
    SelfRotation::ResetSavedAngles();
    plat::HeadlessRunner runner;
    plat::Node& first = runner.platform().scenes().activeScene().createRoot("First");
    auto& spin = first.addComponent<SelfRotation>();
    spin.Speed = 60.0f;
    runner.advance(100, 0.02);  // about 2 s of fixed steps of 1.2 degrees
    EXPECT_NEAR(localZ(first), 120.0f, 1.2f + 1e-2f);
    // Set to exactly 120 so that the saved angle doesn't depend on how many steps have run.
    first.transform().setLocalRotation(plat::Quat::fromEuler({0, 0, 120}));
    first.setActive(false);
    EXPECT_NEAR(SelfRotation::SavedAngles().z, 120.0f, 1e-2);
    plat::Node& second = runner.platform().scenes().activeScene().createRoot("Second");
    second.addComponent<SelfRotation>();
    EXPECT_NEAR(localZ(second), 120.0f, 1e-2);
    SelfRotation::ResetSavedAngles();
}

TEST(RotationTest, ASwingRunsFromStartToTargetAndCanStartAgain) {
    plat::HeadlessRunner runner;
    plat::Node& n = runner.platform().scenes().activeScene().createRoot("Swing");
    auto& swing = n.addComponent<SplashRotation>();
    swing.StartRotation = {0, 0, 10};
    swing.TargetRotation = {0, 0, 50};
    swing.RotateTime = 0.4f;
    // 40 degrees in 0.4 s make 2 degrees per step, so ten steps lead from 10 to 30.
    runner.advance(10, 0.02);  // about half-way: steps of 2 degrees
    EXPECT_NEAR(localZ(n), 30.0f, 2.0f + 1e-2f);
    // This reaches 0.6 s, beyond RotateTime, so the swing must hold its target and not overshoot.
    runner.advance(20, 0.02);
    EXPECT_NEAR(localZ(n), 50.0f, 1e-2);
    swing.StartRotate();
    EXPECT_NEAR(localZ(n), 10.0f, 1e-2);
    EXPECT_EQ(swing.progress(), 0.0f);

    plat::Node& r = runner.platform().scenes().activeScene().createRoot("Rotate");
    r.addComponent<Rotate>();
    runner.advance(5, 0.1);  // start, then 0.5 s at 100 degrees per second
    EXPECT_NEAR(plat::eulerAngles(r.transform().rotation()).y, 50.0f, 1e-2);
}

}  // namespace rotation_test
}  // namespace m3
