#pragma once

#include "battle/BattleMsgControlBase.h"

namespace m3 {

// MsgGameOverControl: presents the engine's Msg_GameOver messages; its presentation comes with the turn
// handlers.
class MsgGameOverControl : public BattleMsgControlBase {
public:
    MsgDispatchType MsgType() const override { return MsgDispatchType::Msg_GameOver; }
};

}  // namespace m3
