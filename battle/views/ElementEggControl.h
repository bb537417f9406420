#pragma once

#include "battle/views/BattleElementControlBase.h"

namespace m3 {

// ElementEggControl: the battle control of its element kind; its presentation comes with the element views.
class ElementEggControl : public BattleElementControlBase {
public:
    ItemTypeEnum ItemType() const override { return ItemTypeEnum::ItemType_Egg; }
};

}  // namespace m3
