#pragma once

#include "battle/views/elements/ElementKindControl.h"

namespace m3 {

// ElementCeramicTileControl: the ceramic tiles' views, one picture per layer left.
class ElementCeramicTileControl : public ElementKindControl {
public:
    ItemTypeEnum ItemType() const override { return ItemTypeEnum::ItemType_CeramicTile; }

protected:
    BattleObjectType TemplateType() const override {
        return toBattleObjectType(EBattleComponentType::ElementCeramicTile);
    }
};

}  // namespace m3
