/*
 * Creates a net's view when the engine reports that one has grown, then starts its entry
 * animation; hits take the base control's path to the view's OnClear.
 */
#pragma once

#include "battle/views/elements/ElementKindControl.h"

namespace m3 {

// ElementMarshmallow_NetControl: the nets grown over marshmallow lumps.
class ElementMarshmallow_NetControl : public ElementKindControl {
public:
    ItemTypeEnum ItemType() const override { return ItemTypeEnum::ItemType_Marshmallow_Net; }

protected:
    BattleObjectType TemplateType() const override {
        return toBattleObjectType(EBattleComponentType::ElementMarshmallow_Net);
    }
    void OnReceiveOtherMsg(MsgDispatchType msgType, const MsgBase& msg) override;
};

}  // namespace m3
