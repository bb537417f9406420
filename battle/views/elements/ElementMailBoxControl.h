#pragma once

#include "battle/views/elements/ElementKindControl.h"

namespace m3 {

// ElementMailBoxControl: the mail boxes; a hit counts only when mail is a target, and the
// engine closes the boxes it lists with one sound.
class ElementMailBoxControl : public ElementKindControl {
public:
    ItemTypeEnum ItemType() const override { return ItemTypeEnum::ItemType_MailBox; }

protected:
    BattleObjectType TemplateType() const override {
        return toBattleObjectType(EBattleComponentType::ElementMailBox);
    }
    void Clear(const MsgItemMatch& msg) override;
    void OnReceiveOtherMsg(MsgDispatchType msgType, const MsgBase& msg) override;
};

}  // namespace m3
