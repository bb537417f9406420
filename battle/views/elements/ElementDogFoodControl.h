#pragma once

#include "battle/views/elements/ElementKindControl.h"

namespace m3 {

// ElementDogFoodControl: the dog food bowls; a hit counts only when dog food is a target, and
// the engine closes the bowls it lists.
class ElementDogFoodControl : public ElementKindControl {
public:
    ItemTypeEnum ItemType() const override { return ItemTypeEnum::ItemType_DogFood; }

protected:
    BattleObjectType TemplateType() const override {
        return toBattleObjectType(EBattleComponentType::ElementDogFood);
    }
    void Clear(const MsgItemMatch& msg) override;
    void OnReceiveOtherMsg(MsgDispatchType msgType, const MsgBase& msg) override;
};

}  // namespace m3
