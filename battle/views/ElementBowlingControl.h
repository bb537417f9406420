#pragma once

#include "battle/views/BattleElementControlBase.h"

namespace m3 {

// ElementBowlingControl: the battle control of its element kind; its presentation comes with the element
// views.
class ElementBowlingControl : public BattleElementControlBase {
public:
    ItemTypeEnum ItemType() const override { return ItemTypeEnum::ItemType_Bowling; }
};

}  // namespace m3
