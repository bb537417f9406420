#pragma once

#include "battle/views/BattleSpriteEntityBase.h"

#include "platform/base/Math.h"
#include "platform/base/Ref.h"
#include "platform/scene/Renderer.h"

#include <cstdint>

namespace m3 {

// The flying fish of a fish piece: its sprite and a shadow one order below it.
class FishFlySprite : public plat::Cloneable<FishFlySprite, BattleSpriteEntityBase> {
public:
    plat::Ref<plat::SpriteRenderer> _shadeSprite;  // optional

    void SetSortingOrder(std::int32_t sortingOrder, bool multiplication) override;

protected:
    void remapReferences(const plat::RefRemap& remap) override;
};

// The collectable a collection creator throws onto its target piece.
class CollectionCreatorFlySprite
    : public plat::Cloneable<CollectionCreatorFlySprite, BattleSpriteEntityBase> {
public:
    static constexpr double kFlyTime = 0.5;

    // One hop of twice a tile's height to target (local) in 0.5 s; then back to the pool, then
    // onComplete.
    void Fly(plat::Vec3 target, Callback onComplete);
};

// The arrow that shows where a moving line carries pieces; it animates as soon as it is taken.
class MoveLineTips : public plat::Cloneable<MoveLineTips, BattleSpriteEntityBase> {
public:
    void ResetData() override;
};

}  // namespace m3
