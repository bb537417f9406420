#pragma once

#include "battle/BattleMsgControlBase.h"

namespace m3 {

// MsgPiecesDropControl: puts the view of every falling piece where its piece is this tick and
// hands it the piece's drop state; a piece without a view gets one made.
class MsgPiecesDropControl : public BattleMsgControlBase {
public:
    MsgDispatchType MsgType() const override { return MsgDispatchType::Msg_PiecesDrop; }

protected:
    void HandleMsg(const MsgBase& msgData) override;
};

}  // namespace m3
