#pragma once

#include "battle/BattleMsgControlBase.h"

namespace m3 {

// MsgMissionUpdateControl: presents the engine's Msg_MissionUpdate messages; its presentation comes with the
// turn handlers.
class MsgMissionUpdateControl : public BattleMsgControlBase {
public:
    MsgDispatchType MsgType() const override { return MsgDispatchType::Msg_MissionUpdate; }
};

}  // namespace m3
