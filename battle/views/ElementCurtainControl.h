#pragma once

#include "battle/views/BattleElementControlBase.h"

namespace m3 {

// ElementCurtainControl: the battle control of its element kind; its presentation comes with the element
// views.
class ElementCurtainControl : public BattleElementControlBase {
public:
    ItemTypeEnum ItemType() const override { return ItemTypeEnum::ItemType_Curtain; }
};

}  // namespace m3
