#pragma once

#include "battle/views/elements/ElementPieceBase.h"

#include "platform/anim/Animator.h"
#include "platform/base/Ref.h"
#include "platform/scene/Renderer.h"

#include <cstdint>

namespace m3 {

class ItemBearBottomIce;

// ElementBearBottomIce: a bear lying under a rectangle of ice cells, sized by its level. Freed,
// it rises above the in-level screen, plays its start and flies to the bear target in 0.8 s.
class ElementBearBottomIce : public plat::Cloneable<ElementBearBottomIce, ElementPieceBase> {
public:
    static constexpr std::int32_t kLayer = -491;  // BearBottomIce, under the pieces
    static constexpr float kFlySeconds = 0.8f;

    plat::Ref<plat::Animator> _animator;
    plat::Ref<plat::SpriteRenderer> _bearSprites;
    plat::Ref<plat::SpriteRenderer> _lightSprites;

    std::int32_t _sortingOrder() const override { return kLayer; }
    void HandleOnInitData(const ItemBase* item) override;
    void OnSetSortingOrder(std::int32_t sortingOrder, bool multiplication) override;
    void ReadyToFly(const ItemBearBottomIce& bear, bool isMission, MissionTypeEnum missionType);
    void StartFly(bool isMission, MissionTypeEnum missionType);
    void HandleOnResetData() override;

protected:
    void remapReferences(const plat::RefRemap& remap) override;
};

}  // namespace m3
