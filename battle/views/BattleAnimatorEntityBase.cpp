#include "battle/views/BattleAnimatorEntityBase.h"

#include "core/util/AnimationHelper.h"

#include "platform/anim/Animator.h"

namespace m3 {

void BattleAnimatorEntityBase::ResetData() {
    if (plat::Animator* animator = _animator.get()) animator->setEnabled(false);
}

void BattleAnimatorEntityBase::PlayAnimation(std::string_view animationName, Callback onComplete) {
    plat::Animator* animator = _animator.get();
    if (animator == nullptr) return;
    AnimationHelper::PlayAnimation(animator, animationName, std::move(onComplete));
}

}  // namespace m3
