#pragma once

#include "battle/BattleMsgControlBase.h"

namespace m3 {

// MsgStepConsumeControl: a move was used; the controller's move counts follow the engine's and
// "BATTLE_STEP_UPDATE" tells the screen.
class MsgStepConsumeControl : public BattleMsgControlBase {
public:
    MsgDispatchType MsgType() const override { return MsgDispatchType::Msg_StepConsume; }

protected:
    void HandleMsg(const MsgBase& msgData) override;
};

}  // namespace m3
