#pragma once

#include "battle/views/BattleElementControlBase.h"

namespace m3 {

// ElementChocolateControl: the battle control of its element kind; its presentation comes with the element
// views.
class ElementChocolateControl : public BattleElementControlBase {
public:
    ItemTypeEnum ItemType() const override { return ItemTypeEnum::ItemType_Chocolate; }
};

}  // namespace m3
