#pragma once

// Animator: plays the states of an AnimatorController in the animation phase (10), on game time
// unless setUpdateMode says otherwise, times speed.
//
//   - Enabling it (again) restarts it at the controller's default state.
//   - play(state, 0, t) is applied at the next animation phase, which then advances the new state
//     by that frame's delta; until then currentState() still shows the old one.
//   - currentState(0).normalizedTime is unclamped: 1 is one full pass, a one-shot goes on past 1
//     holding its last frame, a loop counts its passes; a zero-length state reads 1.
//   - Events fire as the state's time passes them (each pass of a loop), on every component of the
//     node that is an AnimationEventReceiver; an event nobody takes is logged as a warning.
//   - An unknown state is an error in the log and plays as a zero-length one-shot under that name.

#include "platform/anim/AnimatorController.h"
#include "platform/scene/Component.h"
#include "platform/time/Time.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace m3::plat {

struct AnimatorStateInfo {
    std::string_view name;  // the animator's own: valid until it enters another state
    float normalizedTime = 0.0f;
    float length = 0.0f;
    bool loop = false;

    bool isName(std::string_view n) const { return name == n; }
};

class Animator : public Cloneable<Animator> {
public:
    void setController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }
    std::vector<AnimationClipInfo> clips() const;  // empty without a controller

    float speed() const { return speed_; }
    void setSpeed(float speed) { speed_ = speed; }
    TimeBase updateMode() const { return updateMode_; }
    void setUpdateMode(TimeBase base) { updateMode_ = base; }

    // Layer 0 only; another layer is logged and ignored. normalizedTime < 0 keeps 0.
    void play(std::string_view state, int layer = 0, float normalizedTime = 0.0f);
    AnimatorStateInfo currentState(int layer = 0) const;
    // A play asked for after this frame's animation step: it enters its state at the next one.
    bool hasPendingPlay() const { return hasPending_; }

    // Moves the current state on by seconds now (the animation phase does this each frame).
    void advance(double seconds);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    void animationStep();
    void enter(std::string_view name, float normalizedTime);
    void enterState(const AnimatorStateData* data, std::string_view name, float normalizedTime);
    std::string_view stateName() const { return data_ ? std::string_view(data_->name) : state_; }
    void fireEvents(double from, double to, bool includeFrom);
    void fire(const std::string& functionName);

    std::shared_ptr<const AnimatorController> controller_;
    float speed_ = 1.0f;
    TimeBase updateMode_ = TimeBase::Scaled;

    // A known state's name is its data's; only an unknown one keeps its own copy (plays come with
    // every landing piece, and a pooled view's first play would otherwise take string storage).
    std::string state_;
    const AnimatorStateData* data_ = nullptr;  // null for an unknown state
    double time_ = 0.0;
    bool fresh_ = true;  // entered and not yet advanced: an event at the entry time still fires
    bool hasPending_ = false;
    const AnimatorStateData* pendingData_ = nullptr;  // found when play was called
    std::string pending_;                             // an unknown state's name
    float pendingTime_ = 0.0f;
};

}  // namespace m3::plat
