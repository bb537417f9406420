#pragma once

#include "battle/BattleMsgControlBase.h"

namespace m3 {

// MsgStepConsumeControl: presents the engine's Msg_StepConsume messages; its presentation comes with the turn
// handlers.
class MsgStepConsumeControl : public BattleMsgControlBase {
public:
    MsgDispatchType MsgType() const override { return MsgDispatchType::Msg_StepConsume; }
};

}  // namespace m3
