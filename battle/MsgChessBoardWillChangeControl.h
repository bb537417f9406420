#pragma once

#include "battle/BattleMsgControlBase.h"

namespace m3 {

// MsgChessBoardWillChangeControl: the board is about to change; the swap hint goes.
class MsgChessBoardWillChangeControl : public BattleMsgControlBase {
public:
    MsgDispatchType MsgType() const override { return MsgDispatchType::Msg_ChessBoardWillChange; }

protected:
    void HandleMsg(const MsgBase& msgData) override;
};

}  // namespace m3
