#pragma once

#include "battle/views/BattleElementControlBase.h"

namespace m3 {

// ElementHoneyControl: the battle control of its element kind; its presentation comes with the element views.
class ElementHoneyControl : public BattleElementControlBase {
public:
    ItemTypeEnum ItemType() const override { return ItemTypeEnum::ItemType_Honey; }
};

}  // namespace m3
