#pragma once

#include "battle/views/elements/ElementSignleSpriteBase.h"

#include <cstdint>
#include <string>

namespace m3 {

// ElementLevelSprite: the plain view of a kind that has no drawing of its own: one picture per
// level ("Item_KIND_LEVEL"), redrawn at each hit, gone with a burst at level 0.
class ElementLevelSprite : public plat::Cloneable<ElementLevelSprite, ElementSignleSpriteBase> {
public:
    static constexpr std::int32_t kLayer = -339;  // with the cell covers (Snow)
    static constexpr double kLookSeconds = 0.1;

    std::int32_t _sortingOrder() const override { return kLayer; }
    bool _setDefaultPosition() const override { return true; }
    void HandleOnInitData(const ItemBase* item) override { LoadSprite(SpriteName(item)); }
    void OnSetSortingOrder(std::int32_t sortingOrder, bool /*multiplication*/) override {
        ElementSignleSpriteBase::OnSetSortingOrder(sortingOrder, true);
    }
    void OnClear(const MsgItemMatch& msg, bool isMission, MissionTypeEnum missionType,
                 std::int32_t recordCurrentLevel, Callback onComplete) override;
    // Back on the item's cell (after the engine moved it).
    void FollowItem();
    // A one-shot burst where the view stands.
    void Burst();
    // After a strike the engine rearms the item on its own clock, with no message: the view
    // looks again every kLookSeconds until it can draw the level the engine gave.
    void WatchLevel();
    void HandleOnResetData() override { watching_ = false; }
    static std::string SpriteName(const ItemBase* item);
    static std::string KindName(ItemTypeEnum kind);
    // Kinds that go off at their last level and come back to a level of their own.
    static bool Rearms(ItemTypeEnum kind);

private:
    bool watching_ = false;
};

}  // namespace m3
