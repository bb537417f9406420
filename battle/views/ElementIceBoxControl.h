#pragma once

#include "battle/views/BattleElementControlBase.h"

namespace m3 {

// ElementIceBoxControl: the battle control of its element kind; its presentation comes with the element
// views.
class ElementIceBoxControl : public BattleElementControlBase {
public:
    ItemTypeEnum ItemType() const override { return ItemTypeEnum::ItemType_IceBox; }
};

}  // namespace m3
