#pragma once

#include "battle/views/elements/ElementKindControl.h"

namespace m3 {

class MsgItemTransBoard;

// ElementLevelSpriteControl: the plain per-level views of one engine kind that has no drawing
// of its own. Moves reported by the engine move (or add) views; strikes and blasts play a burst.
class ElementLevelSpriteControl : public ElementKindControl {
public:
    explicit ElementLevelSpriteControl(ItemTypeEnum kind) : kind_(kind) {}
    ItemTypeEnum ItemType() const override { return kind_; }
    // The target a hit of the item (at its level after the hit) counts one of; none for kinds
    // that are never a target.
    static MissionTypeEnum HitMission(const ItemBase& item);

protected:
    BattleObjectType TemplateType() const override {
        return toBattleObjectType(EBattleComponentType::ElementLevelSprite);
    }
    bool IsMultiCell() const override { return kind_ == ItemTypeEnum::ItemType_JellyBomb; }
    void OnReceiveOtherMsg(MsgDispatchType msgType, const MsgBase& msg) override;
    void Clear(const MsgItemMatch& msg) override;  // the view's hit, and its unit when a target
    void OnClick(ItemBase* /*item*/) override {}   // taps pass it by

private:
    void Follow(const ItemBase* item, std::string_view message);
    void Burst(const ItemBase* item, std::string_view message, bool andGo = false);
    void Carry(const MsgItemTransBoard& carry);  // the carried views one board on
    ItemTypeEnum kind_;
};

// One control per kind, for the battle's control table.
template <ItemTypeEnum Kind>
class ElementLevelSpriteControlOf : public ElementLevelSpriteControl {
public:
    ElementLevelSpriteControlOf() : ElementLevelSpriteControl(Kind) {}
};

}  // namespace m3
