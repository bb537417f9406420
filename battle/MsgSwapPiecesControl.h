#pragma once

#include "battle/BattleMsgControlBase.h"

namespace m3 {

// MsgSwapPiecesControl: presents the engine's Msg_SwapPieces messages; its presentation comes with the turn
// handlers.
class MsgSwapPiecesControl : public BattleMsgControlBase {
public:
    MsgDispatchType MsgType() const override { return MsgDispatchType::Msg_SwapPieces; }
};

}  // namespace m3
