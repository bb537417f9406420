#pragma once

#include "battle/BattleMsgControlBase.h"

namespace m3 {

// MsgScoreUpdateControl: the score changed; "BATTLE_SCORE_UPDATE" carries it to the screen.
class MsgScoreUpdateControl : public BattleMsgControlBase {
public:
    MsgDispatchType MsgType() const override { return MsgDispatchType::Msg_ScoreUpdate; }

protected:
    void HandleMsg(const MsgBase& msgData) override;
};

}  // namespace m3
