#pragma once

#include "battle/views/BattleElementControlBase.h"

namespace m3 {

// ElementMushroomControl: the battle control of its element kind; its presentation comes with the element
// views.
class ElementMushroomControl : public BattleElementControlBase {
public:
    ItemTypeEnum ItemType() const override { return ItemTypeEnum::ItemType_Mushroom; }
};

}  // namespace m3
