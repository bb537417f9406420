#pragma once

#include "battle/BattleSingletonControlBase.h"

namespace m3 {

// MsgSwapTipsInfoControl: the single control of the swap hint (serves the engine's Msg_SwapTipsInfo); it
// comes with the hints.
class MsgSwapTipsInfoControl : public BattleSingletonControlBase<MsgSwapTipsInfoControl> {
public:
    void ClearAllSwapTips() {}  // the hints clear their tips when they come

private:
    friend class BattleSingletonControlBase<MsgSwapTipsInfoControl>;
    MsgSwapTipsInfoControl() = default;
};

}  // namespace m3
