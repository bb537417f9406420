/*
 * Supplies ElementKindControl with the item type and view template of the popping candy, and
 * leaves everything else, taps included, to that base.
 */
#pragma once

#include "battle/views/elements/ElementKindControl.h"

namespace m3 {

// ElementPoppingCandyControl: the popping candies' views.
class ElementPoppingCandyControl : public ElementKindControl {
public:
    ItemTypeEnum ItemType() const override { return ItemTypeEnum::ItemType_PoppingCandy; }

protected:
    BattleObjectType TemplateType() const override {
        return toBattleObjectType(EBattleComponentType::ElementPoppingCandy);
    }
};

}  // namespace m3
