#pragma once

#include "battle/views/BattleElementControlBase.h"

namespace m3 {

// ElementBearInHoneyControl: the battle control of its element kind; its presentation comes with the element
// views.
class ElementBearInHoneyControl : public BattleElementControlBase {
public:
    ItemTypeEnum ItemType() const override { return ItemTypeEnum::ItemType_BearInHoney; }
};

}  // namespace m3
