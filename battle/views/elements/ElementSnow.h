/*
 * Declares the snow block view, which keeps no state of its own beyond the sprite reference; the
 * level is read from the item or the hit message each time.
 */
#pragma once

#include "battle/views/elements/ElementPieceBase.h"

#include "platform/base/Ref.h"
#include "platform/scene/Renderer.h"

#include <cstdint>

namespace m3 {

// ElementSnow: a snow block, one picture per layer left, a puff per hit.
class ElementSnow : public plat::Cloneable<ElementSnow, ElementPieceBase> {
public:
    static constexpr std::int32_t kLayer = -339;          // Snow
    // Higher than kLayer, -241 against -339, and passed explicitly with each puff that OnClear
    // plays.
    static constexpr std::int32_t kParticleLayer = -241;  // Effect_Snow

    plat::Ref<plat::SpriteRenderer> _sprite;

    std::int32_t _sortingOrder() const override { return kLayer; }
    bool _setDefaultPosition() const override { return true; }
    void HandleOnInitData(const ItemBase* item) override;
    void OnSetSortingOrder(std::int32_t sortingOrder, bool multiplication) override;  // x 20
    void OnClear(const MsgItemMatch& msg, bool isMission, MissionTypeEnum missionType,
                 std::int32_t recordCurrentLevel, Callback onComplete) override;
    // The level becomes the number in the sprite name, so 2 loads Item_Snow_2.
    void LoadSprite(std::int32_t level);

protected:
    void remapReferences(const plat::RefRemap& remap) override;
};

}  // namespace m3
