#pragma once

#include "battle/views/elements/ElementKindControl.h"

namespace m3 {

// ElementCatNestControl: the nests; a cat coming out reaches its nest's view.
class ElementCatNestControl : public ElementKindControl {
public:
    ItemTypeEnum ItemType() const override { return ItemTypeEnum::ItemType_CatNest; }

protected:
    BattleObjectType TemplateType() const override {
        return toBattleObjectType(EBattleComponentType::ElementCatNest);
    }
    void OnReceiveOtherMsg(MsgDispatchType msgType, const MsgBase& msg) override;
};

}  // namespace m3
