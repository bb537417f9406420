#pragma once

#include "battle/views/BattleElementControlBase.h"

namespace m3 {

// ElementCatControl: the battle control of its element kind; its presentation comes with the element views.
class ElementCatControl : public BattleElementControlBase {
public:
    ItemTypeEnum ItemType() const override { return ItemTypeEnum::ItemType_Cat; }
};

}  // namespace m3
