/*
 * Switches an entity's optional animator off on reset, hands playback to AnimationHelper, and lets
 * a caller check beforehand whether waiting for a state could ever finish.
 */
#include "battle/views/BattleAnimatorEntityBase.h"

#include "core/app/GameManager.h"
#include "core/util/AnimationHelper.h"

#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"

namespace m3 {

void BattleAnimatorEntityBase::ResetData() {
    if (plat::Animator* animator = _animator.get()) animator->setEnabled(false);
}

void BattleAnimatorEntityBase::PlayAnimation(std::string_view animationName, Callback onComplete) {
    plat::Animator* animator = _animator.get();
    if (animator == nullptr) return;
    AnimationHelper::PlayAnimation(animator, animationName, std::move(onComplete));
}

bool BattleAnimatorEntityBase::CanRunToItsEnd(const plat::Animator* animator,
                                              std::string_view animationName) {
    // The null test stands first because the next one dereferences the animator.
    if (animator == nullptr || !animator->node().activeInHierarchy() || GameManager::instance() == nullptr)
        return false;
    const plat::AnimatorController* controller = animator->controller().get();
    // A missing controller or an unknown name gives a null state and so false; a looping state is
    // refused because it has no end.
    const plat::AnimatorStateData* state = controller != nullptr ? controller->state(animationName) : nullptr;
    return state != nullptr && !state->loop;
}

}  // namespace m3
