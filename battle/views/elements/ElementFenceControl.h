#pragma once

#include "battle/views/elements/ElementKindControl.h"

namespace m3 {

// ElementFenceControl: the fences on the sides of cells.
class ElementFenceControl : public ElementKindControl {
public:
    ItemTypeEnum ItemType() const override { return ItemTypeEnum::ItemType_Fence; }

protected:
    BattleObjectType TemplateType() const override {
        return toBattleObjectType(EBattleComponentType::ElementFence);
    }
    void OnClick(ItemBase* /*item*/) override {}  // taps pass it by
};

}  // namespace m3
