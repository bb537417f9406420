#pragma once

#include "battle/views/BattleElementControlBase.h"

namespace m3 {

// ElementHardStoneControl: the battle control of its element kind; its presentation comes with the element
// views.
class ElementHardStoneControl : public BattleElementControlBase {
public:
    ItemTypeEnum ItemType() const override { return ItemTypeEnum::ItemType_HardStone; }
};

}  // namespace m3
