#pragma once

#include "battle/BattleMsgControlBase.h"

namespace m3 {

// MsgChameleonEffectControl: serves the engine's Msg_ChameleonEffect; the chameleon views change
// colour through their own kind changes, so the message itself shows nothing.
class MsgChameleonEffectControl : public BattleMsgControlBase {
public:
    MsgDispatchType MsgType() const override { return MsgDispatchType::Msg_ChameleonEffect; }
};

}  // namespace m3
