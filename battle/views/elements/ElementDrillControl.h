#pragma once

#include "battle/views/elements/ElementKindControl.h"

namespace m3 {

// ElementDrillControl: the drills; one view on the real cell. A drill leaves by its own departure,
// so a match only logs.
class ElementDrillControl : public ElementKindControl {
public:
    ItemTypeEnum ItemType() const override { return ItemTypeEnum::ItemType_Drill; }

protected:
    BattleObjectType TemplateType() const override {
        return toBattleObjectType(EBattleComponentType::ElementDrill);
    }
    bool IsMultiCell() const override { return true; }
    void Clear(const MsgItemMatch& msg) override;
};

}  // namespace m3
