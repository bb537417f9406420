#pragma once

#include "battle/views/BattleElementControlBase.h"

namespace m3 {

// ElementMarshmallow_LumpControl: the battle control of its element kind; its presentation comes with the
// element views.
class ElementMarshmallow_LumpControl : public BattleElementControlBase {
public:
    ItemTypeEnum ItemType() const override { return ItemTypeEnum::ItemType_Marshmallow_Lump; }
};

}  // namespace m3
