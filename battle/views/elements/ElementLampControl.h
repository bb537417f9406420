#pragma once

#include "battle/views/elements/ElementKindControl.h"

namespace m3 {

// ElementLampControl: the lamps; the engine closes the ones it lists again.
class ElementLampControl : public ElementKindControl {
public:
    ItemTypeEnum ItemType() const override { return ItemTypeEnum::ItemType_Lamp; }

protected:
    BattleObjectType TemplateType() const override {
        return toBattleObjectType(EBattleComponentType::ElementLamp);
    }
    void OnReceiveOtherMsg(MsgDispatchType msgType, const MsgBase& msg) override;
    void OnClick(ItemBase* /*item*/) override {}  // taps pass it by
};

}  // namespace m3
