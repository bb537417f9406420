#pragma once

#include "battle/views/BattleElementControlBase.h"

namespace m3 {

// ElementBearBottomIceControl: the battle control of its element kind; its presentation comes with the
// element views.
class ElementBearBottomIceControl : public BattleElementControlBase {
public:
    ItemTypeEnum ItemType() const override { return ItemTypeEnum::ItemType_BearBottomIce; }
};

}  // namespace m3
