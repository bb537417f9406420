#pragma once

#include "battle/BattleMsgControlBase.h"

namespace m3 {

// MsgChameleonEffectControl: presents the engine's Msg_ChameleonEffect messages; its presentation comes with
// the turn handlers.
class MsgChameleonEffectControl : public BattleMsgControlBase {
public:
    MsgDispatchType MsgType() const override { return MsgDispatchType::Msg_ChameleonEffect; }
};

}  // namespace m3
