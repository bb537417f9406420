#pragma once

#include "battle/views/BattleSpriteEntityBase.h"

#include "platform/anim/Animator.h"
#include "platform/base/Ref.h"
#include "platform/scene/Renderer.h"

#include <cstdint>
#include <string>

namespace m3 {

// BattlePiecesFlyItemBase: a sprite that carries a collected piece or element off the board, with
// a shadow drawn just under it. The shadow and its animator may be absent: then their calls do
// nothing. Each kind flies in its own way.
class BattlePiecesFlyItemBase : public BattleSpriteEntityBase {
public:
    plat::Ref<plat::SpriteRenderer> _shadeSprite;
    plat::Ref<plat::Animator> _shadeAnimator;

    // The sprite as the sprite entity sets it; the shadow one order below (order x 20 - 1 when
    // multiplied), under every renderer of the sprite.
    void SetSortingOrder(std::int32_t sortingOrder, bool multiplication) override;
    void ResetData() override;  // the sprite's animator and the shadow's both disabled
    void LoadShadeSprite(const std::string& spriteName);  // an empty name changes nothing
    virtual void PlayFlyAnimation(Callback /*onComplete*/) {}

protected:
    BattlePiecesFlyItemBase() = default;
    BattlePiecesFlyItemBase(const BattlePiecesFlyItemBase&) = default;
    void remapReferences(const plat::RefRemap& remap) override;
};

}  // namespace m3
