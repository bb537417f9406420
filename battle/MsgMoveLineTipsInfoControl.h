#pragma once

#include "battle/BattleMsgControlBase.h"

namespace m3 {

// MsgMoveLineTipsInfoControl: presents the engine's Msg_MoveLineTipsInfo messages; its presentation comes
// with the turn handlers.
class MsgMoveLineTipsInfoControl : public BattleMsgControlBase {
public:
    MsgDispatchType MsgType() const override { return MsgDispatchType::Msg_MoveLineTipsInfo; }
};

}  // namespace m3
