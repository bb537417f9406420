#pragma once

#include "battle/BattleControlBase.h"

namespace m3 {

// BattleMsgControlBase: a control that presents one engine message kind. Its own kind reaches
// HandleMsg; every message, its own kind too and after HandleMsg, reaches OnReceiveOtherMsg.
class BattleMsgControlBase : public BattleControlBase, public IBattleMsgControl {
protected:
    BattleMsgControlBase() = default;

    void OnReceiveMsg(MsgDispatchType msgType, const MsgBase& msgData) final {
        if (msgType == MsgType()) HandleMsg(msgData);
        OnReceiveOtherMsg(msgType, msgData);
    }

    virtual void OnReceiveOtherMsg(MsgDispatchType /*msgType*/, const MsgBase& /*msgData*/) {}
    virtual void HandleMsg(const MsgBase& /*msgData*/) {}  // reads its own payload record
};

}  // namespace m3
