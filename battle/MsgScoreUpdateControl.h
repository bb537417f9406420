#pragma once

#include "battle/BattleMsgControlBase.h"

namespace m3 {

// MsgScoreUpdateControl: presents the engine's Msg_ScoreUpdate messages; its presentation comes with the turn
// handlers.
class MsgScoreUpdateControl : public BattleMsgControlBase {
public:
    MsgDispatchType MsgType() const override { return MsgDispatchType::Msg_ScoreUpdate; }
};

}  // namespace m3
