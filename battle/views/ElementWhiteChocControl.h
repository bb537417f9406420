#pragma once

#include "battle/views/BattleElementControlBase.h"

namespace m3 {

// ElementWhiteChocControl: the battle control of its element kind; its presentation comes with the element
// views.
class ElementWhiteChocControl : public BattleElementControlBase {
public:
    ItemTypeEnum ItemType() const override { return ItemTypeEnum::ItemType_WhiteChoc; }
};

}  // namespace m3
