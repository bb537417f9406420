#pragma once

#include "battle/BattleMsgControlBase.h"

namespace m3 {

// MsgAllCompleteControl: presents the engine's Msg_AllComplete messages; its presentation comes with the turn
// handlers.
class MsgAllCompleteControl : public BattleMsgControlBase {
public:
    MsgDispatchType MsgType() const override { return MsgDispatchType::Msg_AllComplete; }
};

}  // namespace m3
