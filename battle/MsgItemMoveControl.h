#pragma once

#include "battle/BattleMsgControlBase.h"

namespace m3 {

// MsgItemMoveControl: presents the engine's Msg_ItemMove messages; its presentation comes with the turn
// handlers.
class MsgItemMoveControl : public BattleMsgControlBase {
public:
    MsgDispatchType MsgType() const override { return MsgDispatchType::Msg_ItemMove; }
};

}  // namespace m3
