/*
 * Starts the animations of the sprites that carry collected items away. A coin picks its state
 * from its own random stream, seeded afresh for each copy, while the mail and dog food sprites
 * share one helper that reports completion through a callback. The observer is told of an
 * animation before the animator is checked, so it hears of it even when nothing can play.
 */
#include "battle/views/FlySprites.h"

#include "battle/BattleManager.h"
#include "battle/BattleViewObserver.h"

#include "core/util/AnimationHelper.h"

#include "platform/scene/Node.h"

#include <cstdint>
#include <string>
#include <utility>

namespace m3 {

namespace {

// The multiplier is odd, so different copy numbers give the mixer different seeds for the same
// source seed.
std::uint64_t copySeed(std::uint64_t seed, std::uint64_t copy) {
    plat::Random mixer(seed ^ (copy * 0xD1B54A32D192ED03ull));
    return mixer.next();
}

}  // namespace

// Copying changes the source: its counter goes up first, so successive copies of one coin get
// different seeds. random is built from seed_, so seed_ has to be declared before it.
CoinFlySprite::CoinFlySprite(const CoinFlySprite& source)
    : plat::Cloneable<CoinFlySprite, BattlePiecesFlyItemBase>(source),
      seed_(copySeed(source.seed_, ++source.copies_)),
      random(seed_) {}

// onComplete is never called here, so nothing may wait on it.
void CoinFlySprite::PlayFlyAnimation(Callback /*onComplete*/) {
    const std::string state = "Ani_BattleCoin0" + std::to_string(random.range(1, 6));
    if (BattleViewObserver* observer = BattleManager::Services().observer)
        observer->OnAnimation("anim", state);
    if (plat::Animator* animator = _animator.get()) {
        animator->setEnabled(true);
        AnimationHelper::PlayAnimation(animator, state);
    }
}

void PlayReadyToFly(BattleAnimatorEntityBase& sprite, BattleEntityBase::Callback onComplete) {
    plat::Animator* animator = sprite._animator.get();
    if (BattleViewObserver* observer = BattleManager::Services().observer)
        observer->OnAnimation("anim", "element_mail_ani");
    // A true result has to imply a non-null animator, because it is dereferenced below; the
    // failing branch accepts null.
    if (!BattleAnimatorEntityBase::CanRunToItsEnd(animator, "element_mail_ani")) {
        if (animator != nullptr) animator->setEnabled(false);
        if (onComplete) onComplete();  // nothing would end the wait later
        return;
    }
    animator->setEnabled(true);
    plat::Ref<plat::Animator> held(*animator);
    AnimationHelper::PlayAnimation(
        animator, "element_mail_ani",
        [held, onComplete = std::move(onComplete)] {
            // Disabled before onComplete runs, so a callback that enables the animator again is
            // not undone.
            if (plat::Animator* live = held.get()) live->setEnabled(false);
            if (onComplete) onComplete();
        },
        true, true);
}

void MailFlySprite::PlayReadyToFlyAnimation(Callback onComplete) {
    PlayReadyToFly(*this, std::move(onComplete));
}

void DogFoodFlySprite::remapReferences(const plat::RefRemap& remap) {
    BattlePiecesFlyItemBase::remapReferences(remap);
    _wing_1 = remap(_wing_1);
    _wing_2 = remap(_wing_2);
    _animatorDogFood = remap(_animatorDogFood);
}

// Layers the body between the wings: order 5 without multiplication gives wing 5, body 6, wing 7.
void DogFoodFlySprite::SetSortingOrder(std::int32_t sortingOrder, bool multiplication) {
    BattlePiecesFlyItemBase::SetSortingOrder(sortingOrder + 1, multiplication);
    SetRendererSortingOrder(_wing_1.get(), sortingOrder, multiplication);
    SetRendererSortingOrder(_wing_2.get(), sortingOrder + 2, multiplication);
}

void DogFoodFlySprite::PlayReadyToFlyAnimation(Callback onComplete) {
    PlayReadyToFly(*this, std::move(onComplete));
}

}  // namespace m3
