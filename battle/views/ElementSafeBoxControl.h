#pragma once

#include "battle/views/BattleElementControlBase.h"

namespace m3 {

// ElementSafeBoxControl: the battle control of its element kind; its presentation comes with the element
// views.
class ElementSafeBoxControl : public BattleElementControlBase {
public:
    ItemTypeEnum ItemType() const override { return ItemTypeEnum::ItemType_SafeBox; }
};

}  // namespace m3
