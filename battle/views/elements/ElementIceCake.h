#pragma once

#include "battle/views/elements/ElementSignleSpriteBase.h"

#include <cstdint>

namespace m3 {

// ElementIceCake: ice over a cell, one picture per layer left; a thicker cake draws above a
// thinner neighbour, inside its own layer's band.
class ElementIceCake : public plat::Cloneable<ElementIceCake, ElementSignleSpriteBase> {
public:
    static constexpr std::int32_t kLayer = -490;  // IceCake
    static constexpr std::int32_t kMaxLift = 18;  // the band is layer x 20 + 0 .. 19

    std::int32_t _sortingOrder() const override { return kLayer; }
    bool _setDefaultPosition() const override { return true; }
    void HandleOnInitData(const ItemBase* item) override { LoadSprite(GetElementSpriteName(item)); }
    // layer x 20 + min(level - 1, 18), whatever the flag.
    void OnSetSortingOrder(std::int32_t sortingOrder, bool multiplication) override;
    void OnClear(const MsgItemMatch& msg, bool isMission, MissionTypeEnum missionType,
                 std::int32_t recordCurrentLevel, Callback onComplete) override;
    static std::int32_t SortingOrderFor(std::int32_t layer, std::int32_t level);
};

}  // namespace m3
