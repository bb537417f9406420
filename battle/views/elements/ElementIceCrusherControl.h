#pragma once

#include "battle/views/elements/ElementKindControl.h"

namespace m3 {

// ElementIceCrusherControl: the ice crushers; one view on the head, told each new ice count.
class ElementIceCrusherControl : public ElementKindControl {
public:
    ItemTypeEnum ItemType() const override { return ItemTypeEnum::ItemType_IceCrusher; }

protected:
    BattleObjectType TemplateType() const override {
        return toBattleObjectType(EBattleComponentType::ElementIceCrusher);
    }
    bool IsMultiCell() const override { return true; }
    void OnReceiveOtherMsg(MsgDispatchType msgType, const MsgBase& msg) override;
    void Clear(const MsgItemMatch& /*msg*/) override {}
    void OnClick(ItemBase* /*item*/) override {}  // taps pass it by
};

}  // namespace m3
