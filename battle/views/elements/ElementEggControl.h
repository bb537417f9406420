#pragma once

#include "battle/views/elements/ElementKindControl.h"

namespace m3 {

// ElementEggControl: the eggs; a hatch sends a jump to every cell whose piece it replaces.
class ElementEggControl : public ElementKindControl {
public:
    ItemTypeEnum ItemType() const override { return ItemTypeEnum::ItemType_Egg; }

protected:
    BattleObjectType TemplateType() const override {
        return toBattleObjectType(EBattleComponentType::ElementEgg);
    }
    void OnReceiveOtherMsg(MsgDispatchType msgType, const MsgBase& msg) override;
    void OnClick(ItemBase* /*item*/) override {}  // taps pass it by
};

}  // namespace m3
