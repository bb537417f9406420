#pragma once

#include "battle/views/elements/ElementKindControl.h"

namespace m3 {

// ElementSnowControl: the snow blocks' views, one picture per layer left.
class ElementSnowControl : public ElementKindControl {
public:
    ItemTypeEnum ItemType() const override { return ItemTypeEnum::ItemType_Snow; }

protected:
    BattleObjectType TemplateType() const override {
        return toBattleObjectType(EBattleComponentType::ElementSnow);
    }
    BattlePieceBase* DoCreate(ItemBase* item) override;
    void OnClick(ItemBase* /*item*/) override {}  // taps pass it by
};

}  // namespace m3
