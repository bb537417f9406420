/*
 * Checks that three kinds of shake stay within their amplitude and return exactly to the recorded
 * position. The tests bound the distance from that position and don't expect particular offsets.
 * The dispatcher is static, so the fixture resets it before the listening component is added,
 * since a later reset would drop the subscription under test, and again on teardown.
 */
#include "ui/effects/CameraShakeHandler.h"
#include "ui/effects/ChessBoardShake.h"
#include "ui/effects/ShakeCameraRect.h"

#include "core/app/DispatcherName.h"
#include "core/app/MessageDispatcher.h"

#include "platform/HeadlessRunner.h"
#include "platform/scene/Node.h"

#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <cstdint>

namespace m3 {
namespace shake_test {

using plat::Vec3;

float distance(Vec3 a, Vec3 b) {
    const Vec3 d = a - b;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

class ShakeTest : public ::testing::Test {
protected:
    ShakeTest() {
        MessageDispatcher::Reset();
        camera = &runner.platform().scenes().activeScene().createRoot("BattleCamera");
        camera->transform().setLocalPosition(origin);
        shake = &camera->addComponent<ShakeCameraRect>();
    }
    ~ShakeTest() override { MessageDispatcher::Reset(); }
    void send(int32_t level) {
        // The any holds an int32_t, and any_cast succeeds only for the exact stored type, so
        // another integer type would not match.
        MessageDispatcher::SendMessage(nullptr, DispatcherName::BATTLE_SHAKE_CAMERA, std::any(level));
    }

    plat::HeadlessRunner runner;
    const Vec3 origin{1.0f, 2.0f, -10.0f};
    plat::Node* camera = nullptr;
    ShakeCameraRect* shake = nullptr;
};

TEST_F(ShakeTest, ALevelThreeShakeDecaysLinearlyAndRestoresExactly) {
    send(3);
    EXPECT_TRUE(shake->_isShaking);
    bool moved = false;
    for (int frame = 1; frame <= 8; ++frame) {
        runner.advance(1, 0.1);
        // Level 3 starts at 0.07 and loses 0.07 / 0.8 * 0.1 = 0.00875 per frame: 0.06125 after the
        // first, 0 after the eighth.
        const float amplitude = 0.07f - 0.07f / 0.8f * 0.1f * static_cast<float>(frame);
        SCOPED_TRACE(frame);
        EXPECT_NEAR(shake->_shakeAmount, std::max(0.0f, amplitude), 1e-6);
        EXPECT_LE(distance(camera->transform().localPosition(), origin), shake->_shakeAmount + 1e-6f);
        // Without this, a shake that never moved the camera would satisfy the upper bound in every
        // frame.
        moved = moved || !(camera->transform().localPosition() == origin);
    }
    EXPECT_TRUE(moved);
    runner.advance(2, 0.1);
    EXPECT_FALSE(shake->_isShaking);
    EXPECT_EQ(camera->transform().localPosition(), origin);  // exactly
}

TEST_F(ShakeTest, ASecondMessageRestartsButKeepsTheFirstRecordedPosition) {
    send(2);
    runner.advance(4, 0.1);
    EXPECT_FALSE(camera->transform().localPosition() == origin);
    // Sent while the camera is displaced. Recording the position again here would make the
    // displaced spot the new resting place, and the camera would drift with every restart.
    send(2);
    EXPECT_FLOAT_EQ(shake->_shakeTime, 0.8f);
    EXPECT_FLOAT_EQ(shake->_shakeAmount, 0.05f);
    EXPECT_EQ(shake->_originalPos, origin);
    runner.advance(10, 0.1);
    EXPECT_EQ(camera->transform().localPosition(), origin);
}

TEST_F(ShakeTest, AnUnknownLevelKeepsTheDefaultAmplitudeAndADestroyedShakeStopsListening) {
    send(0);
    EXPECT_FLOAT_EQ(shake->_shakeAmount, 0.15f);
    EXPECT_EQ(MessageDispatcher::ListenerCount(DispatcherName::BATTLE_SHAKE_CAMERA), 1u);
    camera->destroy();
    runner.advance(1);
    EXPECT_EQ(MessageDispatcher::ListenerCount(DispatcherName::BATTLE_SHAKE_CAMERA), 0u);
    send(3);  // nobody there; nothing breaks
}

TEST_F(ShakeTest, CameraShakeHandlerShakesWhileItsTimeLastsThenHoldsTheRecordedPosition) {
    plat::Node& cam = runner.platform().scenes().activeScene().createRoot("Cam");
    cam.transform().setLocalPosition({5, 5, 5});
    auto& handler = cam.addComponent<CameraShakeHandler>();
    handler.ShakeTime = 0.3f;
    runner.advance(1, 0.1);
    EXPECT_LE(distance(cam.transform().localPosition(), {5, 5, 5}), 0.15f + 1e-6f);
    // Five frames make 0.5 s against a ShakeTime of 0.3, yet the remaining time must read 0 and
    // not -0.2.
    runner.advance(4, 0.1);
    EXPECT_EQ(handler.ShakeTime, 0.0f);
    EXPECT_EQ(cam.transform().localPosition(), (Vec3{5, 5, 5}));
}

TEST_F(ShakeTest, ABoardShakeEndsInItsThirtySecondFrameAtTheRecordedPosition) {
    plat::Node& board = runner.platform().scenes().activeScene().createRoot("Board");
    board.transform().setPosition({3, 4, 7});
    auto& boardShake = board.addComponent<ChessBoardShake>();
    runner.advance(1);  // start records the position and the amplitude
    boardShake.StartShake();
    // Models the expected decay: in frame n each of x and y may move by half of 1 / 1.1^(n - 1),
    // which is 0.5 at first and about 0.029 in the 31st frame.
    float amplitude = 1.0f;
    for (int frame = 1; frame <= 31; ++frame) {
        runner.advance(1);
        const Vec3 p = board.transform().position();
        SCOPED_TRACE(frame);
        EXPECT_LE(std::fabs(p.x - 3.0f), amplitude / 2.0f + 1e-6f);
        EXPECT_LE(std::fabs(p.y - 4.0f), amplitude / 2.0f + 1e-6f);
        EXPECT_EQ(p.z, 7.0f);
        amplitude /= 1.1f;
        EXPECT_TRUE(boardShake.shakeSwitch);
    }
    runner.advance(1);
    EXPECT_FALSE(boardShake.shakeSwitch);
    EXPECT_EQ(board.transform().position(), (Vec3{3, 4, 7}));

    // The S key must switch a finished shake on again, just as StartShake did.
    runner.input().key(plat::Key::S);
    runner.advance(1);
    EXPECT_TRUE(boardShake.shakeSwitch);
}

}  // namespace shake_test
}  // namespace m3
