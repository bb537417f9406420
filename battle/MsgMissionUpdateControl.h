#pragma once

#include "battle/BattleMsgControlBase.h"

namespace m3 {

// MsgMissionUpdateControl: a target's count changed; "BATTLE_MISSION_UPDATE" tells the screen.
class MsgMissionUpdateControl : public BattleMsgControlBase {
public:
    MsgDispatchType MsgType() const override { return MsgDispatchType::Msg_MissionUpdate; }

protected:
    void HandleMsg(const MsgBase& msgData) override;
};

}  // namespace m3
