#pragma once

#include "battle/views/BattleElementControlBase.h"

namespace m3 {

// ElementSnowControl: the battle control of its element kind; its presentation comes with the element views.
class ElementSnowControl : public BattleElementControlBase {
public:
    ItemTypeEnum ItemType() const override { return ItemTypeEnum::ItemType_Snow; }
};

}  // namespace m3
