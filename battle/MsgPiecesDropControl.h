#pragma once

#include "battle/BattleMsgControlBase.h"

namespace m3 {

// MsgPiecesDropControl: presents the engine's Msg_PiecesDrop messages; its presentation comes with the turn
// handlers.
class MsgPiecesDropControl : public BattleMsgControlBase {
public:
    MsgDispatchType MsgType() const override { return MsgDispatchType::Msg_PiecesDrop; }
};

}  // namespace m3
