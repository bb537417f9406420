#pragma once

#include "battle/views/BattleElementControlBase.h"

namespace m3 {

// ElementDrillControl: the battle control of its element kind; its presentation comes with the element views.
class ElementDrillControl : public BattleElementControlBase {
public:
    ItemTypeEnum ItemType() const override { return ItemTypeEnum::ItemType_Drill; }
};

}  // namespace m3
