#pragma once

#include "battle/BattleMsgControlBase.h"

namespace m3 {

// MsgMatchPosHighLightControl: flashes the notice particle on the cell the engine names.
class MsgMatchPosHighLightControl : public BattleMsgControlBase {
public:
    MsgDispatchType MsgType() const override { return MsgDispatchType::Msg_MatchPosHighLight; }

protected:
    void HandleMsg(const MsgBase& msgData) override;
};

}  // namespace m3
