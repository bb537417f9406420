#pragma once

#include "battle/views/elements/ElementKindControl.h"

namespace m3 {

// ElementFruitDishControl: one view per two-by-two dish, on its real cell, centred on the dish.
class ElementFruitDishControl : public ElementKindControl {
public:
    ItemTypeEnum ItemType() const override { return ItemTypeEnum::ItemType_FruitDish; }

protected:
    BattleObjectType TemplateType() const override {
        return toBattleObjectType(EBattleComponentType::ElementFruitDish);
    }
    bool IsMultiCell() const override { return true; }
    BattlePieceBase* DoCreate(ItemBase* item) override;
};

}  // namespace m3
