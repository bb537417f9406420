#pragma once

#include "battle/views/BattleElementControlBase.h"

namespace m3 {

// ElementMarshmallow_NetControl: the battle control of its element kind; its presentation comes with the
// element views.
class ElementMarshmallow_NetControl : public BattleElementControlBase {
public:
    ItemTypeEnum ItemType() const override { return ItemTypeEnum::ItemType_Marshmallow_Net; }
};

}  // namespace m3
