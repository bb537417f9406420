#pragma once

#include "battle/BattleMsgControlBase.h"

#include "platform/base/Math.h"

#include "engine/core/CoordinateInt.h"

#include <cstdint>

namespace m3 {

// MsgMoveLineTipsInfoControl: on boards whose tiles carry pieces along lines, the engine is asked
// to show the lines at game start and after every 7 s of idle waiting; each tile it reports gets
// an arrow for 1 s, and the piece on it lands again in that direction.
class MsgMoveLineTipsInfoControl : public BattleMsgControlBase {
public:
    static constexpr float DIRECTION_HINT_TIME = 7.0f;
    static constexpr double kTipTime = 1.0;  // real seconds an arrow stays
    static constexpr std::int32_t kEffectMoveLine = -278;

    MsgMoveLineTipsInfoControl();
    ~MsgMoveLineTipsInfoControl() override;
    MsgDispatchType MsgType() const override { return MsgDispatchType::Msg_MoveLineTipsInfo; }

    void StartMoveLineTips();
    void OnUpdate(float dTime);  // the per-frame count of idle time
    // The arrow's turn about the view axis for a tile direction: it points down when unturned.
    static float TipRotation(CoordinateInt direction);
    float Timer() const { return _timer; }
    bool IsMoveWithMultiDirection() const { return _isMoveWithMultiDirection; }

protected:
    void HandleMsg(const MsgBase& msgData) override;
    void OnGameStart() override { StartMoveLineTips(); }
    void OnRelease() override;

private:
    void PlayDirection(plat::Vec3 position, CoordinateInt direction);
    void removeFrameCallback();

    float _timer = 0.0f;
    bool _isMoveWithMultiDirection = false;
    bool frameCallbackAdded_ = false;
};

}  // namespace m3
