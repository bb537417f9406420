#pragma once

#include "battle/views/BattleElementControlBase.h"

namespace m3 {

// ElementButterControl: the battle control of its element kind; its presentation comes with the element
// views.
class ElementButterControl : public BattleElementControlBase {
public:
    ItemTypeEnum ItemType() const override { return ItemTypeEnum::ItemType_Butter; }
};

}  // namespace m3
