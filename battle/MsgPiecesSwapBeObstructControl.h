#pragma once

#include "battle/BattleMsgControlBase.h"

namespace m3 {

// MsgPiecesSwapBeObstructControl: presents the engine's Msg_PiecesSwapBeObstruct messages; its presentation
// comes with the turn handlers.
class MsgPiecesSwapBeObstructControl : public BattleMsgControlBase {
public:
    MsgDispatchType MsgType() const override { return MsgDispatchType::Msg_PiecesSwapBeObstruct; }
};

}  // namespace m3
