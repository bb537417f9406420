#pragma once

#include "battle/views/elements/ElementSignleSpriteBase.h"

#include <cstdint>

namespace m3 {

// ElementCeramicTile: a floor tile under the pieces, one picture per layer left; each layer left
// lifts it a step, inside its own layer's band.
class ElementCeramicTile : public plat::Cloneable<ElementCeramicTile, ElementSignleSpriteBase> {
public:
    static constexpr std::int32_t kLayer = -489;  // CeramicTile
    static constexpr std::int32_t kMaxLift = 18;  // the band is layer x 20 + 0 .. 19

    std::int32_t _sortingOrder() const override { return kLayer; }
    bool _setDefaultPosition() const override { return true; }
    void HandleOnInitData(const ItemBase* item) override;
    // layer x 20 + min(level - 1, 18), whatever the flag.
    void OnSetSortingOrder(std::int32_t sortingOrder, bool multiplication) override;
    void OnClear(const MsgItemMatch& msg, bool isMission, MissionTypeEnum missionType,
                 std::int32_t recordCurrentLevel, Callback onComplete) override;
    static std::int32_t SortingOrderFor(std::int32_t layer, std::int32_t level);
};

}  // namespace m3
