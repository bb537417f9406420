#pragma once

#include "battle/BattleMsgControlBase.h"

namespace m3 {

// MsgAllCompleteControl: every target of the level is met; the controller takes input off and
// raises "MISSION_COMPLETE".
class MsgAllCompleteControl : public BattleMsgControlBase {
public:
    MsgDispatchType MsgType() const override { return MsgDispatchType::Msg_AllComplete; }

protected:
    void HandleMsg(const MsgBase& msgData) override;
};

}  // namespace m3
