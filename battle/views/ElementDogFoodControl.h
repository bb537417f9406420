#pragma once

#include "battle/views/BattleElementControlBase.h"

namespace m3 {

// ElementDogFoodControl: the battle control of its element kind; its presentation comes with the element
// views.
class ElementDogFoodControl : public BattleElementControlBase {
public:
    ItemTypeEnum ItemType() const override { return ItemTypeEnum::ItemType_DogFood; }
};

}  // namespace m3
