#pragma once

#include "battle/BattleMsgControlBase.h"

#include "platform/anim/Tweens.h"

#include <cstdint>
#include <map>

namespace m3 {

// MsgStepToEffectControl: after a won level each remaining move turns a piece into a special one.
// A spark flies from the move counter to the piece, the piece is re-skinned where it lands, and
// the spark goes a second later. Nothing is shown when the player skips the end animation.
class MsgStepToEffectControl : public BattleMsgControlBase {
public:
    static constexpr double kFlyTime = 0.5;
    static constexpr double kLingerTime = 1.0;

    MsgDispatchType MsgType() const override { return MsgDispatchType::Msg_StepToEffect; }
    std::size_t RunningCount() const { return _effectSeqs.size(); }

protected:
    void HandleMsg(const MsgBase& msgData) override;
    void OnGameOver() override;  // every flight stops where it is
    void OnRelease() override;

private:
    std::map<std::uint64_t, plat::SequenceHandle> _effectSeqs;  // by serial, in start order
    std::uint64_t serial_ = 0;
};

}  // namespace m3
