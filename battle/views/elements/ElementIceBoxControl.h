#pragma once

#include "battle/views/elements/ElementKindControl.h"

namespace m3 {

// ElementIceBoxControl: the ice boxes around pieces; each falls with its piece.
class ElementIceBoxControl : public ElementKindControl {
public:
    ItemTypeEnum ItemType() const override { return ItemTypeEnum::ItemType_IceBox; }

protected:
    BattleObjectType TemplateType() const override {
        return toBattleObjectType(EBattleComponentType::ElementIceBox);
    }
    BattlePieceBase* DoCreate(ItemBase* item) override;  // ice boxes only
    void Clear(const MsgItemMatch& msg) override;
    void OnClick(ItemBase* item) override;
};

}  // namespace m3
