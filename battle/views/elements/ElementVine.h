#pragma once

#include "battle/views/elements/ElementSignleSpriteBase.h"

#include <cstdint>

namespace m3 {

// ElementVine: a vine around a piece, one picture per layer left; each hit wakes the special
// piece it holds.
class ElementVine : public plat::Cloneable<ElementVine, ElementSignleSpriteBase> {
public:
    static constexpr std::int32_t kLayer = -330;  // Vine

    std::int32_t _sortingOrder() const override { return kLayer; }
    bool _setDefaultPosition() const override { return true; }
    void HandleOnInitData(const ItemBase* item) override { LoadSprite(GetElementSpriteName(item)); }
    void OnSetSortingOrder(std::int32_t sortingOrder, bool /*multiplication*/) override {
        ElementSignleSpriteBase::OnSetSortingOrder(sortingOrder, true);
    }
    void OnClear(const MsgItemMatch& msg, bool isMission, MissionTypeEnum missionType,
                 std::int32_t recordCurrentLevel, Callback onComplete) override;
};

}  // namespace m3
