#pragma once

#include "battle/views/elements/ElementFloorControl.h"

namespace m3 {

// ElementButterControl: butter cells drawn as one floor of corner tiles, redrawn when a cell goes.
class ElementButterControl : public ElementFloorControl {
public:
    ElementButterControl();
    ItemTypeEnum ItemType() const override { return ItemTypeEnum::ItemType_Butter; }

protected:
    BattleObjectType TemplateType() const override {
        return toBattleObjectType(EBattleComponentType::ElementButter);
    }
    void Clear(const MsgItemMatch& msg) override;
    void DoGameRestart() override;
};

}  // namespace m3
