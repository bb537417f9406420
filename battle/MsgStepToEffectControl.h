#pragma once

#include "battle/BattleMsgControlBase.h"

namespace m3 {

// MsgStepToEffectControl: presents the engine's Msg_StepToEffect messages; its presentation comes with the
// turn handlers.
class MsgStepToEffectControl : public BattleMsgControlBase {
public:
    MsgDispatchType MsgType() const override { return MsgDispatchType::Msg_StepToEffect; }
};

}  // namespace m3
