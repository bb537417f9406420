#pragma once

#include "battle/views/elements/ElementKindControl.h"

namespace m3 {

// ElementBearBottomIceControl: a freed bear leaves its ice and flies to the bear target.
class ElementBearBottomIceControl : public ElementKindControl {
public:
    ItemTypeEnum ItemType() const override { return ItemTypeEnum::ItemType_BearBottomIce; }

protected:
    BattleObjectType TemplateType() const override {
        return toBattleObjectType(EBattleComponentType::ElementBearBottomIce);
    }
    void Clear(const MsgItemMatch& msg) override;  // the view's hits are not counted
};

}  // namespace m3
