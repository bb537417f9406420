#pragma once

#include "battle/views/BattleElementControlBase.h"

namespace m3 {

// ElementColorStoneControl: the battle control of its element kind; its presentation comes with the element
// views.
class ElementColorStoneControl : public BattleElementControlBase {
public:
    ItemTypeEnum ItemType() const override { return ItemTypeEnum::ItemType_ColourStone; }
};

}  // namespace m3
