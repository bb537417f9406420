#pragma once

#include "battle/views/BattleAnimatorEntityBase.h"

#include "platform/scene/Renderer.h"

#include <string>

namespace m3 {

// BattleSpriteEntityBase: an animated battle object drawn by one sprite (may be absent: then its
// sorting and sprite calls do nothing).
class BattleSpriteEntityBase : public BattleAnimatorEntityBase {
public:
    plat::Ref<plat::SpriteRenderer> _sprite;

    void SetSortingOrder(std::int32_t sortingOrder, bool multiplication) override;
    void LoadSprite(const std::string& spriteName);

protected:
    BattleSpriteEntityBase() = default;
    BattleSpriteEntityBase(const BattleSpriteEntityBase&) = default;
    void remapReferences(const plat::RefRemap& remap) override;
};

}  // namespace m3
