#pragma once

#include "battle/views/elements/ElementKindControl.h"

namespace m3 {

// ElementMushroomControl: the mushrooms' views; a whole match clears them together with one sound.
class ElementMushroomControl : public ElementKindControl {
public:
    ItemTypeEnum ItemType() const override { return ItemTypeEnum::ItemType_Mushroom; }

protected:
    BattleObjectType TemplateType() const override {
        return toBattleObjectType(EBattleComponentType::ElementMushroom);
    }
    void OnReceiveOtherMsg(MsgDispatchType msgType, const MsgBase& msg) override;
};

}  // namespace m3
