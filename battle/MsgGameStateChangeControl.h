#pragma once

#include "battle/BattleMsgControlBase.h"

#include "engine/director/GameState.h"

namespace m3 {

// The data of "BATTLE_STATE_CHANGE": the record's two states, small enough to travel inside the
// message without a copy on the heap (states change several times each move).
struct BattleStateChange {
    GameState lastState{};
    GameState nowState{};
};

// MsgGameStateChangeControl: the engine's turn state changed: a resolved move is reported and lets the
// pre-level boosters go on, the hint goes outside the wait for a swap, the selection goes when no
// swap is accepted, and "BATTLE_STATE_CHANGE" carries the record's states to the screen.
class MsgGameStateChangeControl : public BattleMsgControlBase {
public:
    MsgDispatchType MsgType() const override { return MsgDispatchType::Msg_GameStateChange; }

protected:
    void HandleMsg(const MsgBase& msgData) override;
};

}  // namespace m3
