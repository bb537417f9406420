#pragma once

#include "battle/views/elements/ElementKindControl.h"

namespace m3 {

// ElementPotionControl: the potion racks; one view on the real cell.
class ElementPotionControl : public ElementKindControl {
public:
    ItemTypeEnum ItemType() const override { return ItemTypeEnum::ItemType_Potion; }

protected:
    BattleObjectType TemplateType() const override {
        return toBattleObjectType(EBattleComponentType::ElementPotion);
    }
    bool IsMultiCell() const override { return true; }
};

}  // namespace m3
