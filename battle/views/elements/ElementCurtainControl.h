#pragma once

#include "battle/views/elements/ElementKindControl.h"

namespace m3 {

// ElementCurtainControl: makes the curtain views; the pieces it collects fly in from the matches.
class ElementCurtainControl : public ElementKindControl {
public:
    ItemTypeEnum ItemType() const override { return ItemTypeEnum::ItemType_Curtain; }

protected:
    BattleObjectType TemplateType() const override {
        return toBattleObjectType(EBattleComponentType::ElementCurtain);
    }
    void Clear(const MsgItemMatch& /*msg*/) override {}  // the curtain goes by its own count
};

}  // namespace m3
