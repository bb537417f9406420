#pragma once

#include "battle/views/elements/ElementFloorControl.h"

#include <cstdint>

namespace m3 {

// ElementHoneyControl: honey cells over one floor of corner tiles; a cell that goes redraws the
// floor, and thin honey lets its bear up.
class ElementHoneyControl : public ElementFloorControl {
public:
    static constexpr std::int32_t kFloorLayer = -486;  // Honey_Down
    ElementHoneyControl() : ElementFloorControl(MyElement::Ele_Honey, "Item_Honey_floor_", kFloorLayer) {}
    ItemTypeEnum ItemType() const override { return ItemTypeEnum::ItemType_Honey; }

protected:
    BattleObjectType TemplateType() const override {
        return toBattleObjectType(EBattleComponentType::ElementHoney);
    }
    void Clear(const MsgItemMatch& msg) override;
    void OnClick(ItemBase* /*item*/) override {}  // taps pass it by
};

}  // namespace m3
