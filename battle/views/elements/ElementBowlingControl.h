#pragma once

#include "battle/views/elements/ElementKindControl.h"

namespace m3 {

// ElementBowlingControl: one view on the box's real cell; a tap on any of its cells reaches it.
class ElementBowlingControl : public ElementKindControl {
public:
    ItemTypeEnum ItemType() const override { return ItemTypeEnum::ItemType_Bowling; }

protected:
    BattleObjectType TemplateType() const override {
        return toBattleObjectType(EBattleComponentType::ElementBowling);
    }
    bool IsMultiCell() const override { return true; }
};

}  // namespace m3
