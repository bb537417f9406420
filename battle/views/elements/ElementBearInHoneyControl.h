#pragma once

#include "battle/views/elements/ElementKindControl.h"

namespace m3 {

// ElementBearInHoneyControl: bears in honey: the view goes at the match and its icon flies to the target.
class ElementBearInHoneyControl : public ElementKindControl {
public:
    ItemTypeEnum ItemType() const override { return ItemTypeEnum::ItemType_BearInHoney; }

protected:
    BattleObjectType TemplateType() const override {
        return toBattleObjectType(EBattleComponentType::ElementBearInHoney);
    }
    void Clear(const MsgItemMatch& msg) override;
};

}  // namespace m3
