#include "pages/rewards/SpinWheelHandler.h"

#include "pages/rewards/tests/RewardWidgetFixture.h"

#include "platform/scene/Node.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace m3 {
namespace spin_wheel_handler_test {

class SpinWheelHandlerTest : public testkit::RewardWidgetFixture {
protected:
    SpinWheelHandlerTest() {
        plat::Node& wheel = holder->createChild("Tran_Wheel");
        handler = &wheel.addComponent<SpinWheelHandler>();
        handler->EndSpinHandler = [this] { ++ended; };
    }
    // Frames of 1/50 s for that long.
    void run(double seconds) { play(seconds, 0.02); }
    float z() const { return SpinWheelHandler::ZOf(handler->node()); }

    SpinWheelHandler* handler = nullptr;
    int ended = 0;
};

// The page's stop, asked 1.05 s into the spin for piece k: the wheel rests at minus 45k degrees, once.
TEST_F(SpinWheelHandlerTest, AStopRestsTheWheelAtMinusTheAngleAndEndsOnce) {
    struct Case {
        float angle;
        float restZ;  // the node's rotation read back in [0, 360)
    };
    for (const Case c : {Case{225, 135}, Case{360, 0}, Case{315, 45}, Case{45, 315}}) {
        SCOPED_TRACE(std::to_string(c.angle));
        handler->ResetData();
        ended = 0;
        handler->StartSpin(1);
        run(1.06);
        EXPECT_EQ(handler->GetWheelState(), SpinWheelStateType::Prepared);
        handler->StopSpin(c.angle, 0.5);
        EXPECT_EQ(handler->GetWheelState(), SpinWheelStateType::ConstantSpeed);
        run(0.6);
        EXPECT_EQ(handler->GetWheelState(), SpinWheelStateType::SpeedDown);
        run(2.0);
        EXPECT_EQ(ended, 0);  // still easing
        run(2.2);
        EXPECT_EQ(handler->GetWheelState(), SpinWheelStateType::None);
        EXPECT_EQ(ended, 1);
        const float off = std::fabs(z() - c.restZ);
        EXPECT_LT(std::min(off, 360.0f - off), 0.01f) << z();
        run(1.0);
        EXPECT_EQ(ended, 1);
    }
}

// Asked while still accelerating, the stop waits for full speed, then goes straight to the stop's
// full-speed time (never Prepared); a second start while turning is ignored.
TEST_F(SpinWheelHandlerTest, AStopWhileAcceleratingTakesEffectAtFullSpeed) {
    handler->StartSpin(1);
    run(0.5);
    handler->StopSpin(90, 0.5);
    EXPECT_EQ(handler->GetWheelState(), SpinWheelStateType::Start);
    handler->StartSpin(1);  // ignored: the time is not reset
    run(0.52);
    EXPECT_EQ(handler->GetWheelState(), SpinWheelStateType::ConstantSpeed);
    run(0.6);
    EXPECT_EQ(handler->GetWheelState(), SpinWheelStateType::SpeedDown);
    run(4.2);
    EXPECT_EQ(ended, 1);
    EXPECT_NEAR(z(), 270.0f, 0.01f);
}

// Without a stop the wheel turns on at full speed (720 degrees a second, clockwise); a reset stops it
// where it is and its end handler never runs.
TEST_F(SpinWheelHandlerTest, WithoutAStopItTurnsAtFullSpeedUntilReset) {
    handler->StartSpin(1);
    run(1.1);
    ASSERT_EQ(handler->GetWheelState(), SpinWheelStateType::Prepared);
    const float before = z();
    run(0.1);  // 72 degrees clockwise: the rotation falls
    float turned = before - z();
    if (turned < 0) turned += 360;
    EXPECT_NEAR(turned, 72.0f, 0.5f);
    handler->StopSpin(0, 0.0f);
    run(1.0);
    ASSERT_EQ(handler->GetWheelState(), SpinWheelStateType::SpeedDown);
    handler->ResetData();
    EXPECT_EQ(handler->GetWheelState(), SpinWheelStateType::None);
    EXPECT_NEAR(z(), 0.0f, 0.01f);
    run(4.5);
    EXPECT_EQ(ended, 0);
}

}  // namespace spin_wheel_handler_test
}  // namespace m3
