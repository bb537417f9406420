#pragma once

#include "battle/views/BattleElementControlBase.h"

namespace m3 {

// ElementCeramicTileControl: the battle control of its element kind; its presentation comes with the element
// views.
class ElementCeramicTileControl : public BattleElementControlBase {
public:
    ItemTypeEnum ItemType() const override { return ItemTypeEnum::ItemType_CeramicTile; }
};

}  // namespace m3
