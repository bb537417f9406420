#pragma once

#include "battle/BattleMsgControlBase.h"

namespace m3 {

// MsgGameStateChangeControl: the engine's turn state changed: a resolved move is reported and lets the
// pre-level boosters go on, the hint goes outside the wait for a swap, the selection goes when no
// swap is accepted, and "BATTLE_STATE_CHANGE" carries a copy of the record to the screen.
class MsgGameStateChangeControl : public BattleMsgControlBase {
public:
    MsgDispatchType MsgType() const override { return MsgDispatchType::Msg_GameStateChange; }

protected:
    void HandleMsg(const MsgBase& msgData) override;
};

}  // namespace m3
