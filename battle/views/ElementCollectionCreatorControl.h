#pragma once

#include "battle/views/BattleElementControlBase.h"

namespace m3 {

// ElementCollectionCreatorControl: the battle control of its element kind; its presentation comes with the
// element views.
class ElementCollectionCreatorControl : public BattleElementControlBase {
public:
    ItemTypeEnum ItemType() const override { return ItemTypeEnum::ItemType_CollectionCreator; }
};

}  // namespace m3
