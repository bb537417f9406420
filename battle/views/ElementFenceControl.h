#pragma once

#include "battle/views/BattleElementControlBase.h"

namespace m3 {

// ElementFenceControl: the battle control of its element kind; its presentation comes with the element views.
class ElementFenceControl : public BattleElementControlBase {
public:
    ItemTypeEnum ItemType() const override { return ItemTypeEnum::ItemType_Fence; }
};

}  // namespace m3
