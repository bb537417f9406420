#pragma once

#include "battle/BattleMsgControlBase.h"

namespace m3 {

// MsgGameStateChangeControl: presents the engine's Msg_GameStateChange messages; its presentation comes with
// the turn handlers.
class MsgGameStateChangeControl : public BattleMsgControlBase {
public:
    MsgDispatchType MsgType() const override { return MsgDispatchType::Msg_GameStateChange; }
};

}  // namespace m3
