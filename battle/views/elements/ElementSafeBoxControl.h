#pragma once

#include "battle/views/elements/ElementKindControl.h"

namespace m3 {

// ElementSafeBoxControl: the safe boxes; one view on the real cell.
class ElementSafeBoxControl : public ElementKindControl {
public:
    ItemTypeEnum ItemType() const override { return ItemTypeEnum::ItemType_SafeBox; }

protected:
    BattleObjectType TemplateType() const override {
        return toBattleObjectType(EBattleComponentType::ElementSafeBox);
    }
    bool IsMultiCell() const override { return true; }
    void OnClick(ItemBase* /*item*/) override {}
};

}  // namespace m3
