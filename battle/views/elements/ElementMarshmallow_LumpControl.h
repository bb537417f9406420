#pragma once

#include "battle/views/elements/ElementKindControl.h"

namespace m3 {

// ElementMarshmallow_LumpControl: the marshmallow lumps; a spread makes the new lump's view.
class ElementMarshmallow_LumpControl : public ElementKindControl {
public:
    ItemTypeEnum ItemType() const override { return ItemTypeEnum::ItemType_Marshmallow_Lump; }

protected:
    BattleObjectType TemplateType() const override {
        return toBattleObjectType(EBattleComponentType::ElementMarshmallow_Lump);
    }
    void OnReceiveOtherMsg(MsgDispatchType msgType, const MsgBase& msg) override;
    void OnClick(ItemBase* /*item*/) override {}  // taps pass it by
};

}  // namespace m3
