#pragma once

#include "battle/views/elements/ElementKindControl.h"

namespace m3 {

// ElementIceBrickControl: the ice bricks' views; a brick that goes wakes the special piece it held.
class ElementIceBrickControl : public ElementKindControl {
public:
    ItemTypeEnum ItemType() const override { return ItemTypeEnum::ItemType_IceBrick; }

protected:
    BattleObjectType TemplateType() const override {
        return toBattleObjectType(EBattleComponentType::ElementIceBrick);
    }
};

}  // namespace m3
