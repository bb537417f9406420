#pragma once

#include "battle/views/elements/ElementKindControl.h"

namespace m3 {

// ElementChocolateMachineControl: the machines; a spread of their own sounds the press.
class ElementChocolateMachineControl : public ElementKindControl {
public:
    ItemTypeEnum ItemType() const override { return ItemTypeEnum::ItemType_ChocMachine; }

protected:
    BattleObjectType TemplateType() const override {
        return toBattleObjectType(EBattleComponentType::ElementChocolateMachine);
    }
    BattlePieceBase* DoCreate(ItemBase* item) override;
    void OnReceiveOtherMsg(MsgDispatchType msgType, const MsgBase& msg) override;
    void Clear(const MsgItemMatch& /*msg*/) override {}  // a machine is not worn down
};

}  // namespace m3
