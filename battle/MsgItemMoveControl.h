#pragma once

#include "battle/BattleMsgControlBase.h"

namespace m3 {

class BattlePieceBase;
class Pieces;

// MsgItemMoveControl: elements that ride a piece follow it. A fly's view is put where its piece is
// this tick; an ice box's view is carried by the piece view it is attached to, so it only takes
// the piece's drop state. Other kinds are logged and skipped.
class MsgItemMoveControl : public BattleMsgControlBase {
public:
    MsgDispatchType MsgType() const override { return MsgDispatchType::Msg_ItemMove; }

    static void HandleItemMove(BattlePieceBase* view, const Pieces* attachPieces, bool updatePosition);

protected:
    void HandleMsg(const MsgBase& msgData) override;
};

}  // namespace m3
