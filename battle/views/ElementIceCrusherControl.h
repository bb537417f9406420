#pragma once

#include "battle/views/BattleElementControlBase.h"

namespace m3 {

// ElementIceCrusherControl: the battle control of its element kind; its presentation comes with the element
// views.
class ElementIceCrusherControl : public BattleElementControlBase {
public:
    ItemTypeEnum ItemType() const override { return ItemTypeEnum::ItemType_IceCrusher; }
};

}  // namespace m3
