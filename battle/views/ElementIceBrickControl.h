#pragma once

#include "battle/views/BattleElementControlBase.h"

namespace m3 {

// ElementIceBrickControl: the battle control of its element kind; its presentation comes with the element
// views.
class ElementIceBrickControl : public BattleElementControlBase {
public:
    ItemTypeEnum ItemType() const override { return ItemTypeEnum::ItemType_IceBrick; }
};

}  // namespace m3
