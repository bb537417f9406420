#pragma once

#include "battle/views/elements/ElementSignleSpriteBase.h"

#include <cstdint>

namespace m3 {

// ElementBearInHoney: a bear over thin honey and under thick honey.
class ElementBearInHoney : public plat::Cloneable<ElementBearInHoney, ElementSignleSpriteBase> {
public:
    static constexpr std::int32_t kLayer = -341;      // BearInHoney
    static constexpr std::int32_t kDownLayer = -343;  // BearInHoney_Down

    std::int32_t _sortingOrder() const override { return kLayer; }
    bool _setDefaultPosition() const override { return true; }
    void HandleOnInitData(const ItemBase* /*item*/) override { LoadSprite("Item_BearInHoney"); }
    void OnSetSortingOrder(std::int32_t sortingOrder, bool multiplication) override;
    void OnClear(const MsgItemMatch& /*msg*/, bool /*isMission*/, MissionTypeEnum /*missionType*/,
                 std::int32_t /*recordCurrentLevel*/, Callback /*onComplete*/) override {
        Despawn(true);
    }
};

}  // namespace m3
