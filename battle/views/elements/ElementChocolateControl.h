#pragma once

#include "battle/views/elements/ElementKindControl.h"

namespace m3 {

class Pieces;

// ElementChocolateControl: the chocolates; a spread makes the new chocolate's view over the piece it covers.
class ElementChocolateControl : public ElementKindControl {
public:
    ItemTypeEnum ItemType() const override { return ItemTypeEnum::ItemType_Chocolate; }
    // The new chocolate's view, spreading over the piece it covers (none: over an empty cell).
    void Cover(ItemBase* chocolate, const Pieces* covered);

protected:
    BattleObjectType TemplateType() const override {
        return toBattleObjectType(EBattleComponentType::ElementChoc);
    }
    bool IsTiledElement() const override { return true; }
    void OnReceiveOtherMsg(MsgDispatchType msgType, const MsgBase& msg) override;
};

}  // namespace m3
