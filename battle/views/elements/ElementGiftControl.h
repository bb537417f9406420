#pragma once

#include "battle/views/BattleElementControlBase.h"

namespace m3 {

// ElementGiftControl: no view of its own; a matched gift's new blocks get their views, in order.
class ElementGiftControl : public BattleElementControlBase {
public:
    ItemTypeEnum ItemType() const override { return ItemTypeEnum::ItemType_None; }

protected:
    void OnReceiveOtherMsg(MsgDispatchType msgType, const MsgBase& msg) override;
};

}  // namespace m3
