#pragma once

#include "battle/BattleMsgControlBase.h"

namespace m3 {

// MsgShuffleControl: presents the engine's Msg_Shuffle messages; its presentation comes with the turn
// handlers.
class MsgShuffleControl : public BattleMsgControlBase {
public:
    MsgDispatchType MsgType() const override { return MsgDispatchType::Msg_Shuffle; }
};

}  // namespace m3
