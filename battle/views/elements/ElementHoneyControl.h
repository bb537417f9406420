#pragma once

#include "battle/views/elements/ElementKindControl.h"

#include <cstdint>

namespace m3 {

// ElementHoneyControl: honey cells over one floor of corner tiles; a cell that goes redraws the
// floor, and thin honey lets its bear up.
class ElementHoneyControl : public ElementKindControl {
public:
    static constexpr std::int32_t kFloorLayer = -486;  // Honey_Down

    ItemTypeEnum ItemType() const override { return ItemTypeEnum::ItemType_Honey; }
    bool IsTiledElement() const override { return true; }
    // A cell of the board holding honey of level 1 or more.
    bool HandleExist(std::int32_t column, std::int32_t row, std::int32_t extra) const;

protected:
    BattleObjectType TemplateType() const override {
        return toBattleObjectType(EBattleComponentType::ElementHoney);
    }
    BattlePieceBase* DoCreate(ItemBase* item) override;
    void Clear(const MsgItemMatch& msg) override;
    void OnClick(ItemBase* /*item*/) override {}  // taps pass it by
};

}  // namespace m3
