#pragma once

#include "battle/BattleMsgControlBase.h"

namespace m3 {

// MsgChessBoardWillChangeControl: presents the engine's Msg_ChessBoardWillChange messages; its presentation
// comes with the turn handlers.
class MsgChessBoardWillChangeControl : public BattleMsgControlBase {
public:
    MsgDispatchType MsgType() const override { return MsgDispatchType::Msg_ChessBoardWillChange; }
};

}  // namespace m3
