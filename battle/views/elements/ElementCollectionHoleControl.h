#pragma once

#include "battle/views/elements/ElementKindControl.h"

namespace m3 {

// ElementCollectionHoleControl: the holes collectables drop into, turned by their tile's direction.
class ElementCollectionHoleControl : public ElementKindControl {
public:
    ItemTypeEnum ItemType() const override { return ItemTypeEnum::ItemType_CollectionHole; }

protected:
    BattleObjectType TemplateType() const override {
        return toBattleObjectType(EBattleComponentType::ElementCollectionHole);
    }
    void Clear(const MsgItemMatch& /*msg*/) override {}
};

}  // namespace m3
