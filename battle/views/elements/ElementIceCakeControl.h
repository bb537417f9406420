#pragma once

#include "battle/views/elements/ElementKindControl.h"

namespace m3 {

// ElementIceCakeControl: the ice cakes' views, one picture per layer left.
class ElementIceCakeControl : public ElementKindControl {
public:
    ItemTypeEnum ItemType() const override { return ItemTypeEnum::ItemType_IceCake; }

protected:
    BattleObjectType TemplateType() const override {
        return toBattleObjectType(EBattleComponentType::ElementIceCake);
    }
    void OnClick(ItemBase* /*item*/) override {}  // taps pass it by
};

}  // namespace m3
