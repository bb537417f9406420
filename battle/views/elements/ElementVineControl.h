#pragma once

#include "battle/views/elements/ElementKindControl.h"

namespace m3 {

// ElementVineControl: the vines' views; each hit wakes the special piece they hold.
class ElementVineControl : public ElementKindControl {
public:
    ItemTypeEnum ItemType() const override { return ItemTypeEnum::ItemType_Vine; }

protected:
    BattleObjectType TemplateType() const override {
        return toBattleObjectType(EBattleComponentType::ElementVine);
    }
};

}  // namespace m3
