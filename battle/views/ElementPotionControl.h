#pragma once

#include "battle/views/BattleElementControlBase.h"

namespace m3 {

// ElementPotionControl: the battle control of its element kind; its presentation comes with the element
// views.
class ElementPotionControl : public BattleElementControlBase {
public:
    ItemTypeEnum ItemType() const override { return ItemTypeEnum::ItemType_Potion; }
};

}  // namespace m3
