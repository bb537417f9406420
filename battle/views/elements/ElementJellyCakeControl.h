#pragma once

#include "battle/views/elements/ElementKindControl.h"

namespace m3 {

// ElementJellyCakeControl: the jelly cakes; one view on the real cell takes every cell's bite.
class ElementJellyCakeControl : public ElementKindControl {
public:
    ItemTypeEnum ItemType() const override { return ItemTypeEnum::ItemType_JellyCake; }

protected:
    BattleObjectType TemplateType() const override {
        return toBattleObjectType(EBattleComponentType::ElementJellyCake);
    }
    bool IsMultiCell() const override { return true; }
    void Clear(const MsgItemMatch& msg) override;
    void OnReceiveOtherMsg(MsgDispatchType msgType, const MsgBase& msg) override;
    void OnClick(ItemBase* /*item*/) override {}  // taps pass it by
};

}  // namespace m3
