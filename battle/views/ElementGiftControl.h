#pragma once

#include "battle/views/BattleElementControlBase.h"

namespace m3 {

// ElementGiftControl: the battle control of its element kind; its presentation comes with the element views.
class ElementGiftControl : public BattleElementControlBase {
public:
    ItemTypeEnum ItemType() const override { return ItemTypeEnum::ItemType_None; }
};

}  // namespace m3
