/*
 * Spins a node through a small state machine that update advances each frame. StartSpin enters
 * Start, which leads to Prepared, or straight to ConstantSpeed if a stop is already requested.
 * StopSpin supplies the target and the remaining full-speed time. In SpeedDown a tween owns the
 * rotation until its completion callback returns the state to None.
 */
#include "pages/rewards/SpinWheelHandler.h"

#include "pages/rewards/AwardPageSupport.h"

#include "core/log/LogUtil.h"

#include "platform/base/Math.h"
#include "platform/scene/Node.h"
#include "platform/time/Time.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace m3 {

// A copy takes only the speed and the target node; it starts idle, without the end handler or a
// running ease.
SpinWheelHandler::SpinWheelHandler(const SpinWheelHandler& other)
    : Cloneable(other), Velocity(other.Velocity), NodeTran(other.NodeTran) {}

plat::Node* SpinWheelHandler::Wheel() const {
    if (plat::Node* n = NodeTran.get()) return n;
    return hasNode() ? &node() : nullptr;
}

float SpinWheelHandler::ZOf(const plat::Node& node) {
    const plat::Quat q = node.transform().localRotation();
    // For a turn about z alone, q.z and q.w are the sine and cosine of half the angle: 90 degrees
    // gives atan2 = 45, doubled to 90.
    float z = static_cast<float>(2.0 * std::atan2(q.z, q.w) * 180.0 / std::numbers::pi);
    z = std::fmod(z, 360.0f);
    if (z < 0) z += 360.0f;
    // Adding 360 to a tiny negative value can round to exactly 360, which would fall outside the
    // range.
    if (z >= 360.0f) z -= 360.0f;
    return z;
}

void SpinWheelHandler::SetZ(float degrees) {
    if (plat::Node* wheel = Wheel())
        wheel->transform().setLocalRotation(plat::Quat::fromEuler({0, 0, degrees}));
}

void SpinWheelHandler::StartSpin(float acceleateTime) {
    // Ignored while a spin is under way, so the wheel does not jump back to zero.
    if (_spinWheelStateType != SpinWheelStateType::None) return;
    SetZ(0);
    _acceleateTime = acceleateTime;
    _spinWheelStateType = SpinWheelStateType::Start;
    _time = 0;
}

void SpinWheelHandler::StopSpin(float angle, float decelerateTime) {
    if (LogUtil::CanShowLog())
        LogUtil::LogFormat("StopSpin,angle = {0},decelerateTime = {1}", angle, decelerateTime);
    // A stop asked for during acceleration is only remembered; Start picks it up at full speed.
    _canStopSpin = true;
    // The extra turn guarantees at least one full rotation in the ease for a stop angle of zero or
    // more.
    _endAngle = angle + 360.0f;
    _decelerateTime = decelerateTime;
    if (_spinWheelStateType == SpinWheelStateType::Prepared)
        _spinWheelStateType = SpinWheelStateType::ConstantSpeed;
}

// Only this clears the stop request and the accumulated angle, so reset a wheel before it spins
// again.
void SpinWheelHandler::ResetData() {
    _ease.kill();
    SetZ(0);
    _spinWheelStateType = SpinWheelStateType::None;
    _endAngle = 0;
    _tmpAngle = 0;
    _time = 0;
    _curAngle = 0;
    _canStopSpin = false;
}

void SpinWheelHandler::Turn(float dt) {
    // At 720 degrees a second, half speed and a 0.05 s frame, this adds 18 degrees.
    _curAngle = std::fmod(_curAngle + dt * _factor * static_cast<float>(Velocity), 360.0f);
    SetZ(-_curAngle);
}

void SpinWheelHandler::update() {
    if (_spinWheelStateType == SpinWheelStateType::None ||
        _spinWheelStateType == SpinWheelStateType::SpeedDown)
        return;
    const float dt = static_cast<float>(platform().time().deltaTime());
    _time += dt;
    switch (_spinWheelStateType) {
        case SpinWheelStateType::Start:
            // The speed rises linearly; a time of zero or less means full speed at once and avoids
            // the division.
            _factor = _acceleateTime > 0 ? std::min(_time / _acceleateTime, 1.0f) : 1.0f;
            Turn(dt);
            if (_time >= _acceleateTime)
                _spinWheelStateType =
                    _canStopSpin ? SpinWheelStateType::ConstantSpeed : SpinWheelStateType::Prepared;
            break;
        case SpinWheelStateType::Prepared: Turn(dt); break;
        case SpinWheelStateType::ConstantSpeed: {
            if (_decelerateTime > 0) {
                _decelerateTime -= dt;
                Turn(dt);
                break;
            }
            _spinWheelStateType = SpinWheelStateType::SpeedDown;
            plat::Node* wheel = Wheel();
            // With the wheel's angle at 270 the node reads 90, so the ease starts at -90. For a
            // stop angle of 90 it runs to 450, one and a half turns.
            _tmpAngle = wheel ? -ZOf(*wheel) : 0.0f;
            _ease = awardpage::Grow(
                *this, 0.0f, 1.0f, kEaseSeconds, plat::Ease::OutCubic, [](SpinWheelHandler& h, float v) {
                    h.SetZ(-std::fmod(h._tmpAngle + (h._endAngle - h._tmpAngle) * v, 360.0f));
                });
            _ease.onComplete([self = plat::Ref<SpinWheelHandler>(*this)] {
                SpinWheelHandler* h = self.get();
                if (!h) return;
                // Sets the exact stop angle, free of any rounding from the ease.
                h->SetZ(-std::fmod(h->_endAngle, 360.0f));
                // Set before the handler is called, so the handler can start a new spin.
                h->_spinWheelStateType = SpinWheelStateType::None;
                if (h->EndSpinHandler) {
                    // Calls a copy, so the handler may replace or clear EndSpinHandler while it
                    // runs.
                    const std::function<void()> done = h->EndSpinHandler;
                    done();
                }
            });
            break;
        }
        default: break;
    }
}

void SpinWheelHandler::onDestroy() {
    _ease.kill();
}

}  // namespace m3
