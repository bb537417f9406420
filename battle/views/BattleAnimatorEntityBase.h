#pragma once

#include "battle/views/BattleEntityBase.h"

#include "platform/anim/Animator.h"
#include "platform/base/Ref.h"

#include <string_view>

namespace m3 {

// BattleAnimatorEntityBase: a battle object with one state animator of its template (may be
// absent). Its reset disables the animator, so a pooled copy comes back still.
class BattleAnimatorEntityBase : public BattleEntityBase {
public:
    plat::Ref<plat::Animator> _animator;

    void ResetData() override;
    // Plays the named state; without an animator nothing happens and onComplete is not called.
    void PlayAnimation(std::string_view animationName, Callback onComplete);
    // Whether a wait on the state would end: an animator on an active object, the application
    // object that runs the wait, and a known one-shot state.
    static bool CanRunToItsEnd(const plat::Animator* animator, std::string_view animationName);

protected:
    BattleAnimatorEntityBase() = default;
    BattleAnimatorEntityBase(const BattleAnimatorEntityBase&) = default;
    void remapReferences(const plat::RefRemap& remap) override { _animator = remap(_animator); }
};

}  // namespace m3
