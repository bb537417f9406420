#pragma once

#include "battle/views/BattleElementControlBase.h"

namespace m3 {

// ElementTransmitControl: the battle control of its element kind; its presentation comes with the element
// views.
class ElementTransmitControl : public BattleElementControlBase {
public:
    ItemTypeEnum ItemType() const override { return ItemTypeEnum::ItemType_Transmit; }
};

}  // namespace m3
