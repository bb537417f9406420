#pragma once

#include "battle/views/elements/ElementKindControl.h"

namespace m3 {

// ElementButterControl: butter cells drawn as one floor of corner tiles, redrawn when a cell goes.
class ElementButterControl : public ElementKindControl {
public:
    ItemTypeEnum ItemType() const override { return ItemTypeEnum::ItemType_Butter; }

protected:
    BattleObjectType TemplateType() const override {
        return toBattleObjectType(EBattleComponentType::ElementButter);
    }

public:
    bool IsTiledElement() const override { return true; }
    bool HandleExist(std::int32_t column, std::int32_t row, std::int32_t extra) const;

protected:
    BattlePieceBase* DoCreate(ItemBase* item) override;
    void Clear(const MsgItemMatch& msg) override;
    void DoGameRestart() override;
};

}  // namespace m3
