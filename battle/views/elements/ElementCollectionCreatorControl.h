#pragma once

#include "battle/views/elements/ElementKindControl.h"

namespace m3 {

// ElementCollectionCreatorControl: one view on the machine's real cell; its production reaches that view.
class ElementCollectionCreatorControl : public ElementKindControl {
public:
    ItemTypeEnum ItemType() const override { return ItemTypeEnum::ItemType_CollectionCreator; }

protected:
    BattleObjectType TemplateType() const override {
        return toBattleObjectType(EBattleComponentType::ElementCollectionCreator);
    }
    bool IsMultiCell() const override { return true; }
    void OnReceiveOtherMsg(MsgDispatchType msgType, const MsgBase& msg) override;
};

}  // namespace m3
