#pragma once

#include "battle/views/BattleElementControlBase.h"

namespace m3 {

// ElementPoppingCandyControl: the battle control of its element kind; its presentation comes with the element
// views.
class ElementPoppingCandyControl : public BattleElementControlBase {
public:
    ItemTypeEnum ItemType() const override { return ItemTypeEnum::ItemType_PoppingCandy; }
};

}  // namespace m3
