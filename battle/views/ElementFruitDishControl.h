#pragma once

#include "battle/views/BattleElementControlBase.h"

namespace m3 {

// ElementFruitDishControl: the battle control of its element kind; its presentation comes with the element
// views.
class ElementFruitDishControl : public BattleElementControlBase {
public:
    ItemTypeEnum ItemType() const override { return ItemTypeEnum::ItemType_FruitDish; }
};

}  // namespace m3
