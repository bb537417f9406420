#pragma once

#include "battle/views/BattleElementControlBase.h"

namespace m3 {

// ElementChocolateMachineControl: the battle control of its element kind; its presentation comes with the
// element views.
class ElementChocolateMachineControl : public BattleElementControlBase {
public:
    ItemTypeEnum ItemType() const override { return ItemTypeEnum::ItemType_ChocMachine; }
};

}  // namespace m3
