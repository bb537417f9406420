#pragma once

// SpinWheelHandler: turns the wheel node. It accelerates over the given time to full speed, keeps
// turning until a stop is asked for, turns on at full speed for the stop's time, then eases for 4 s
// (out-cubic) from where it is, taken one turn back, to the stop angle, and calls its end handler.
// The node turns clockwise: its rotation about the view axis is minus the wheel's angle.
//
// Main thread only.

#include "platform/anim/Tweens.h"
#include "platform/base/Ref.h"
#include "platform/scene/Component.h"

#include <cstdint>
#include <functional>

namespace m3::plat {
class Node;
}

namespace m3 {

enum class SpinWheelStateType : std::int32_t {
    None = 0,
    Start = 1,
    Prepared = 2,
    ConstantSpeed = 3,
    SpeedDown = 4
};

class SpinWheelHandler : public plat::Cloneable<SpinWheelHandler, plat::Component> {
public:
    static constexpr double kEaseSeconds = 4.0;

    std::int32_t Velocity = 720;     // degrees a second at full speed
    plat::Ref<plat::Node> NodeTran;  // unset: the handler's own node
    std::function<void()> EndSpinHandler;

    SpinWheelHandler() = default;
    SpinWheelHandler(const SpinWheelHandler& other);

    void StartSpin(float acceleateTime);
    void StopSpin(float angle, float decelerateTime);
    void ResetData();
    SpinWheelStateType GetWheelState() const { return _spinWheelStateType; }

    // The node's rotation about the view axis, in degrees, in [0, 360).
    static float ZOf(const plat::Node& node);

protected:
    void onDestroy() override;

private:
    void update() override;
    plat::Node* Wheel() const;
    void Turn(float dt);
    void SetZ(float degrees);

    SpinWheelStateType _spinWheelStateType = SpinWheelStateType::None;
    float _endAngle = 0;
    float _acceleateTime = 1;
    float _decelerateTime = 3;
    float _tmpAngle = 0;
    float _time = 0;
    float _factor = 0;
    bool _canStopSpin = false;
    float _curAngle = 0;
    plat::TweenHandle _ease;
};

}  // namespace m3
