#pragma once

#include "battle/views/BattleElementControlBase.h"

namespace m3 {

// ElementCupHolderControl: the battle control of its element kind; its presentation comes with the element
// views.
class ElementCupHolderControl : public BattleElementControlBase {
public:
    ItemTypeEnum ItemType() const override { return ItemTypeEnum::ItemType_CupHolder; }
};

}  // namespace m3
