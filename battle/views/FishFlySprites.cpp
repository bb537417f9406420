/*
 * Adds to the plain sprite entity a shadow that follows its sorting, a tweened hop that ends with
 * the sprite despawned, and a reset that leaves the animator running.
 */
#include "battle/views/FishFlySprites.h"

#include "battle/BattleHelper.h"
#include "battle/BattlePoolManager.h"

#include "platform/anim/Animator.h"
#include "platform/anim/Tweens.h"
#include "platform/scene/Node.h"

#include "engine/core/EngineContext.h"

#include <utility>

namespace m3 {

void FishFlySprite::SetSortingOrder(std::int32_t sortingOrder, bool multiplication) {
    BattleSpriteEntityBase::SetSortingOrder(sortingOrder, multiplication);
    if (plat::SpriteRenderer* shade = _shadeSprite.get())
        shade->setSortingOrder(BattleHelper::GetFormatSortingOrder(sortingOrder, multiplication) - 1);
}

void FishFlySprite::remapReferences(const plat::RefRemap& remap) {
    BattleSpriteEntityBase::remapReferences(remap);
    _shadeSprite = remap(_shadeSprite);
}

void CollectionCreatorFlySprite::Fly(plat::Vec3 target, Callback onComplete) {
    plat::Node& self = node();
    // The hop is a world tween: the local target goes through the parent's placement.
    const plat::Node* parent = self.parent();
    const plat::Vec3 end = parent != nullptr ? parent->transform().transformPoint(target) : target;
    const EngineContext* context = EngineContext::tryCurrent();
    // With no current engine context the height is 0, so the hop has no arc but keeps its duration
    // and its completion.
    const float tileHeight = context != nullptr ? context->config().Cof_TileHeight : 0.0f;
    // The callback runs later, when the sprite may be gone, so it captures a checked reference
    // instead of this; onComplete runs whether or not the sprite is still there.
    const plat::Ref<CollectionCreatorFlySprite> held(*this);
    plat::Tweens::of(self.platform())
        .jump(self, end, 2.0f * tileHeight, 1, kFlyTime)
        .setEase(plat::Ease::Linear)
        .onComplete([held, onComplete = std::move(onComplete)] {
            if (CollectionCreatorFlySprite* live = held.get()) BattleEntityBase::Despawn(live, false);
            // Called after the despawn, so the caller's code finds the sprite already handed back.
            if (onComplete) onComplete();
        });
}

void MoveLineTips::ResetData() {
    BattleSpriteEntityBase::ResetData();
    // Has to follow the base reset, which disables the animator.
    if (plat::Animator* animator = _animator.get()) animator->setEnabled(true);
}

}  // namespace m3
