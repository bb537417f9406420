#pragma once

#include "battle/views/BattleElementControlBase.h"

namespace m3 {

// ElementBlackCandyControl: the battle control of its element kind; its presentation comes with the element
// views.
class ElementBlackCandyControl : public BattleElementControlBase {
public:
    ItemTypeEnum ItemType() const override { return ItemTypeEnum::ItemType_BlackCandy; }
};

}  // namespace m3
