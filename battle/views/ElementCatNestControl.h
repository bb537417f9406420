#pragma once

#include "battle/views/BattleElementControlBase.h"

namespace m3 {

// ElementCatNestControl: the battle control of its element kind; its presentation comes with the element
// views.
class ElementCatNestControl : public BattleElementControlBase {
public:
    ItemTypeEnum ItemType() const override { return ItemTypeEnum::ItemType_CatNest; }
};

}  // namespace m3
