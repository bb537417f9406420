#pragma once

#include "battle/views/elements/ElementKindControl.h"

namespace m3 {

// ElementTransmitControl: the portal doors shown on the board; the end of a passage takes the
// piece's view that went through.
class ElementTransmitControl : public ElementKindControl {
public:
    ItemTypeEnum ItemType() const override { return ItemTypeEnum::ItemType_Transmit; }
    bool HasNoView(const ItemBase& item) const override;  // an end kept off the board

protected:
    BattleObjectType TemplateType() const override {
        return toBattleObjectType(EBattleComponentType::ElementTransmit);
    }
    BattlePieceBase* DoCreate(ItemBase* item) override;  // only the ends shown on the board
    void OnReceiveOtherMsg(MsgDispatchType msgType, const MsgBase& msg) override;
    void Clear(const MsgItemMatch& /*msg*/) override {}
};

}  // namespace m3
