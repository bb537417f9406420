#pragma once

#include "battle/views/BattleElementControlBase.h"

namespace m3 {

// ElementLampControl: the battle control of its element kind; its presentation comes with the element views.
class ElementLampControl : public BattleElementControlBase {
public:
    ItemTypeEnum ItemType() const override { return ItemTypeEnum::ItemType_Lamp; }
};

}  // namespace m3
