#pragma once

#include "battle/views/BattlePiecesFlyItemBase.h"

#include "platform/anim/Animator.h"
#include "platform/base/Random.h"
#include "platform/base/Ref.h"
#include "platform/scene/Renderer.h"

#include <cstdint>

namespace m3 {

// The fly sprite kinds: what each does itself; the flight code moves them.
class PieceFlySprite : public plat::Cloneable<PieceFlySprite, BattlePiecesFlyItemBase> {};

// A coin on its way: one of five coin animations, drawn from the sprite's own seeded stream so
// the engine's streams stay untouched.
class CoinFlySprite : public plat::Cloneable<CoinFlySprite, BattlePiecesFlyItemBase> {
    std::uint64_t seed_ = kSeed;  // declared first: the stream below starts from it
    mutable std::uint64_t copies_ = 0;

public:
    static constexpr std::uint64_t kSeed = 0xC017;

    CoinFlySprite() = default;
    // A copy (each coin a pool makes from its template) draws from its own stream: its seed comes
    // from the source's seed and how many copies the source has made, so pooled coins do not
    // move in lockstep and the same run still repeats.
    CoinFlySprite(const CoinFlySprite& source);
    CoinFlySprite& operator=(const CoinFlySprite&) = delete;

    void PlayFlyAnimation(Callback onComplete) override;

    plat::Random random{seed_};
};

// Mail and dog food play their ready state first; the animator is off again when it ends.
class MailFlySprite : public plat::Cloneable<MailFlySprite, BattlePiecesFlyItemBase> {
public:
    void PlayReadyToFlyAnimation(Callback onComplete);
};

class DogFoodFlySprite : public plat::Cloneable<DogFoodFlySprite, BattlePiecesFlyItemBase> {
public:
    plat::Ref<plat::SpriteRenderer> _wing_1;
    plat::Ref<plat::SpriteRenderer> _wing_2;
    plat::Ref<plat::Animator> _animatorDogFood;

    // One wing behind the body, one in front: wing 1 at order, the body at order + 1 (its shadow
    // just below), wing 2 at order + 2.
    void SetSortingOrder(std::int32_t sortingOrder, bool multiplication) override;
    void PlayReadyToFlyAnimation(Callback onComplete);

protected:
    void remapReferences(const plat::RefRemap& remap) override;
};

// Plays the ready state on the animator; when it ends the animator is switched off, then
// onComplete (when given) runs. Without an animator the end comes at once.
void PlayReadyToFly(BattleAnimatorEntityBase& sprite, BattleEntityBase::Callback onComplete);

}  // namespace m3
