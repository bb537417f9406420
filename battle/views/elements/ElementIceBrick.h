#pragma once

#include "battle/views/elements/ElementSignleSpriteBase.h"

#include <cstdint>

namespace m3 {

// ElementIceBrick: an ice brick around a piece, one picture per layer left; when it goes, the
// special piece it held starts to idle.
class ElementIceBrick : public plat::Cloneable<ElementIceBrick, ElementSignleSpriteBase> {
public:
    static constexpr std::int32_t kLayer = -331;  // IceBrick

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
