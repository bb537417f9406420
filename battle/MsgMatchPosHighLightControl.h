#pragma once

#include "battle/BattleMsgControlBase.h"

namespace m3 {

// MsgMatchPosHighLightControl: presents the engine's Msg_MatchPosHighLight messages; its presentation comes
// with the turn handlers.
class MsgMatchPosHighLightControl : public BattleMsgControlBase {
public:
    MsgDispatchType MsgType() const override { return MsgDispatchType::Msg_MatchPosHighLight; }
};

}  // namespace m3
