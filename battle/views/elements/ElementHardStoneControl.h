#pragma once

#include "battle/views/elements/ElementKindControl.h"

namespace m3 {

// ElementHardStoneControl: the hard stones' views, a crack step per hit.
class ElementHardStoneControl : public ElementKindControl {
public:
    ItemTypeEnum ItemType() const override { return ItemTypeEnum::ItemType_HardStone; }

protected:
    BattleObjectType TemplateType() const override {
        return toBattleObjectType(EBattleComponentType::ElementHardStone);
    }
    void OnClick(ItemBase* /*item*/) override {}  // taps pass it by
};

}  // namespace m3
