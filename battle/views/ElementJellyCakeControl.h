#pragma once

#include "battle/views/BattleElementControlBase.h"

namespace m3 {

// ElementJellyCakeControl: the battle control of its element kind; its presentation comes with the element
// views.
class ElementJellyCakeControl : public BattleElementControlBase {
public:
    ItemTypeEnum ItemType() const override { return ItemTypeEnum::ItemType_JellyCake; }
};

}  // namespace m3
