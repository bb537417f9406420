#pragma once

#include "battle/views/elements/ElementKindControl.h"

namespace m3 {

// ElementCatControl: a cat has no view; a matched cat's icon flies to the cat target.
class ElementCatControl : public ElementKindControl {
public:
    ItemTypeEnum ItemType() const override { return ItemTypeEnum::ItemType_Cat; }
    bool HasNoView(const ItemBase& /*item*/) const override { return true; }

protected:
    BattleObjectType TemplateType() const override { return 0; }
    BattlePieceBase* DoCreate(ItemBase* /*item*/) override { return nullptr; }
    void Clear(const MsgItemMatch& msg) override { FlyMissionIcon(msg, "Item_Cat"); }
};

}  // namespace m3
