#pragma once

#include "battle/views/BattleElementControlBase.h"

namespace m3 {

// ElementCollectionHoleControl: the battle control of its element kind; its presentation comes with the
// element views.
class ElementCollectionHoleControl : public BattleElementControlBase {
public:
    ItemTypeEnum ItemType() const override { return ItemTypeEnum::ItemType_CollectionHole; }
};

}  // namespace m3
