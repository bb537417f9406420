#pragma once

#include "battle/views/elements/ElementKindControl.h"

namespace m3 {

// ElementWhiteChocControl: the white chocolates; they grow a level and spread over pieces.
class ElementWhiteChocControl : public ElementKindControl {
public:
    ItemTypeEnum ItemType() const override { return ItemTypeEnum::ItemType_WhiteChoc; }

protected:
    BattleObjectType TemplateType() const override {
        return toBattleObjectType(EBattleComponentType::ElementWhiteChoc);
    }
    void OnReceiveOtherMsg(MsgDispatchType msgType, const MsgBase& msg) override;
    void Clear(const MsgItemMatch& msg) override;  // white chocolate items only
};

}  // namespace m3
