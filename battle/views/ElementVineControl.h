#pragma once

#include "battle/views/BattleElementControlBase.h"

namespace m3 {

// ElementVineControl: the battle control of its element kind; its presentation comes with the element views.
class ElementVineControl : public BattleElementControlBase {
public:
    ItemTypeEnum ItemType() const override { return ItemTypeEnum::ItemType_Vine; }
};

}  // namespace m3
