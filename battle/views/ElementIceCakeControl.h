#pragma once

#include "battle/views/BattleElementControlBase.h"

namespace m3 {

// ElementIceCakeControl: the battle control of its element kind; its presentation comes with the element
// views.
class ElementIceCakeControl : public BattleElementControlBase {
public:
    ItemTypeEnum ItemType() const override { return ItemTypeEnum::ItemType_IceCake; }
};

}  // namespace m3
