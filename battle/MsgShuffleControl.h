#pragma once

#include "battle/BattleMsgControlBase.h"

namespace m3 {

// MsgShuffleControl: the board is shuffled; every view that is not already at its piece's cell
// travels there (InOutBack), raised and a little larger, with input off. The first view to arrive
// gives input back and tells the boosters; a shuffle in which nothing moves does so at once.
class MsgShuffleControl : public BattleMsgControlBase {
public:
    MsgDispatchType MsgType() const override { return MsgDispatchType::Msg_Shuffle; }

protected:
    void HandleMsg(const MsgBase& msgData) override;
};

}  // namespace m3
