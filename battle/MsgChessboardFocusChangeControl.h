#pragma once

#include "battle/BattleMsgControlBase.h"

namespace m3 {

// MsgChessboardFocusChangeControl: presents the engine's Msg_ChessboardFocusChange messages; its presentation
// comes with the turn handlers.
class MsgChessboardFocusChangeControl : public BattleMsgControlBase {
public:
    MsgDispatchType MsgType() const override { return MsgDispatchType::Msg_ChessboardFocusChange; }
};

}  // namespace m3
