#pragma once

#include "battle/views/BattleElementControlBase.h"

namespace m3 {

// ElementJamControl: the battle control of its element kind; its presentation comes with the element views.
class ElementJamControl : public BattleElementControlBase {
public:
    ItemTypeEnum ItemType() const override { return ItemTypeEnum::ItemType_Jam; }
};

}  // namespace m3
