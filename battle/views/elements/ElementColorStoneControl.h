#pragma once

#include "battle/views/elements/ElementKindControl.h"

namespace m3 {

// ElementColorStoneControl: the colour stones' views, by colour and level.
class ElementColorStoneControl : public ElementKindControl {
public:
    ItemTypeEnum ItemType() const override { return ItemTypeEnum::ItemType_ColourStone; }

protected:
    BattleObjectType TemplateType() const override {
        return toBattleObjectType(EBattleComponentType::ElementColorStone);
    }
};

}  // namespace m3
