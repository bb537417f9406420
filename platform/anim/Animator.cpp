/*
 * Plays one state of the controller at a time and fires its events. play only leaves a request;
 * the next animation step turns it into the current state through enterState and then advances it
 * by the frame's time. advance moves time_ on and gives fireEvents the stretch it crossed, which
 * calls fire for the events in it. data_ and pendingData_ point into the controller, so they are
 * good only as long as controller_ holds it.
 */
#include "platform/anim/Animator.h"

#include "platform/anim/AnimationEventReceiver.h"
#include "platform/base/Delegate.h"
#include "platform/base/Log.h"
#include "platform/base/Ref.h"
#include "platform/base/Services.h"
#include "platform/loop/FrameLoop.h"
#include "platform/scene/Node.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <span>
#include <utility>
#include <vector>

namespace m3::plat {

namespace {
constexpr int kMaxClipPassesPerStep = 1000;  // bounds the event scan of a tiny looping clip
// Event times are floats and frame sums doubles; a time this close to the window's end is inside.
constexpr double kEventEpsilon = 1e-6;
}  // namespace

void Animator::setController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    // The old controller may be freed by the line above, so a request pointing into it is dropped,
    // and both branches below replace data_.
    hasPending_ = false;
    if (controller_) {
        enter(controller_->defaultState(), 0.0f);
    } else {
        state_.clear();
        data_ = nullptr;
    }
}

std::vector<AnimationClipInfo> Animator::clips() const {
    return controller_ ? controller_->clips() : std::vector<AnimationClipInfo>{};
}

void Animator::onEnable() {
    // A play asked for while disabled is dropped here in favour of the default state.
    hasPending_ = false;
    if (controller_) enter(controller_->defaultState(), 0.0f);
    platform().loop().callbacks(Phase::Animation).add(Delegate<>::bind(*this, &Animator::animationStep));
}

void Animator::onDisable() {
    platform().loop().callbacks(Phase::Animation).remove(Delegate<>::bind(*this, &Animator::animationStep));
}

void Animator::play(std::string_view state, int layer, float normalizedTime) {
    if (layer != 0) {
        platform().log().error("Animator on '" + node().path() + "': only layer 0 plays; layer " +
                               std::to_string(layer) + " ignored");
        return;
    }
    hasPending_ = true;
    pendingData_ = controller_ ? controller_->state(state) : nullptr;
    if (pendingData_) {
        pending_.clear();
    } else {
        // Copied, as the caller's text need not last until the next step.
        pending_.assign(state);
    }
    pendingTime_ = std::isfinite(normalizedTime) ? std::max(0.0f, normalizedTime) : 0.0f;
}

AnimatorStateInfo Animator::currentState(int layer) const {
    AnimatorStateInfo info;
    if (layer != 0) return info;
    info.name = stateName();
    if (data_) {
        info.length = data_->length;
        info.loop = data_->loop;
    }
    // At length 0.5 and time 1.25 this reads 2.5, two passes and a half.
    info.normalizedTime = info.length > 0.0f ? static_cast<float>(time_ / info.length) : 1.0f;
    // A zero-length state reads 0 until its first advance, so its entry can be told from its end.
    if (info.length <= 0.0f && fresh_ && data_) info.normalizedTime = 0.0f;
    return info;
}

void Animator::enter(std::string_view name, float normalizedTime) {
    enterState(controller_ ? controller_->state(name) : nullptr, name, normalizedTime);
}

void Animator::enterState(const AnimatorStateData* data, std::string_view name, float normalizedTime) {
    data_ = data;
    if (data_) {
        state_.clear();
    } else {
        state_.assign(name);
        platform().log().error("Animator on '" + (hasNode() ? node().path() : std::string("?")) +
                               "': state '" + state_ +
                               "' does not exist; it plays as a zero-length one-shot");
    }
    // Entering a 2 second state at 0.5 sets 1.0; events before that point do not fire, and one
    // exactly there does because of fresh_.
    time_ = data_ ? static_cast<double>(normalizedTime) * data_->length : 0.0;
    fresh_ = true;
}

void Animator::animationStep() {
    if (!isActiveAndEnabled()) return;
    if (hasPending_) {
        // Cleared before the state is entered and advanced, so a play made by a receiver during
        // this step survives to the next one.
        hasPending_ = false;
        enterState(pendingData_,
                   pendingData_ ? std::string_view(pendingData_->name) : std::string_view(pending_),
                   pendingTime_);
    }
    const double dt = updateMode_ == TimeBase::Scaled ? platform().time().deltaTime()
                                                      : platform().time().unscaledDeltaTime();
    advance(dt * speed_);
}

void Animator::advance(double seconds) {
    if (!data_) {
        fresh_ = false;
        return;
    }
    const double from = time_;
    // A negative speed holds the state where it is rather than playing it backwards.
    time_ += std::max(0.0, seconds);
    const bool includeFrom = fresh_;
    fresh_ = false;
    // time_ has already moved, so a receiver reading currentState() sees the end of the step, not
    // the event's own time.
    fireEvents(from, time_, includeFrom);
}

void Animator::fireEvents(double from, double to, bool includeFrom) {
    // A receiver that plays another state ends the window: each state has its own data, so the
    // data's address tells (no copy of the name each step).
    const AnimatorStateData* data = data_;
    if (data->events.empty()) return;
    const double length = data->length;
    auto inWindow = [&](double t) {
        return (t > from + kEventEpsilon || (includeFrom && t >= from - kEventEpsilon)) &&
               t <= to + kEventEpsilon;
    };
    if (!data->loop || length <= 0.0) {
        for (const auto& e : data->events) {
            if (inWindow(e.time)) fire(e.functionName);
            // A receiver's play() only leaves a request and data_ stays, so the later events of
            // this window still fire; setting another controller or disabling the component ends
            // the scan.
            if (data_ != data || !isActiveAndEnabled()) return;
        }
        return;
    }
    // With length 0.8, from 0.7 and to 1.75, passes 0 to 2 are scanned, and an event at 0.1 fires
    // at 0.9 and 1.7.
    const auto first = static_cast<long long>(std::floor(from / length));
    const auto last = std::min(static_cast<long long>(std::floor((to + kEventEpsilon) / length)),
                               first + kMaxClipPassesPerStep);
    for (long long pass = first; pass <= last; ++pass) {
        for (const auto& e : data->events) {
            if (!inWindow(static_cast<double>(pass) * length + e.time)) continue;
            fire(e.functionName);
            if (data_ != data || !isActiveAndEnabled()) return;
        }
    }
}

void Animator::fire(const std::string& functionName) {
    // The receivers as the event starts (one may add or destroy others), held on the stack: an
    // event fires every few frames, and a node has few receivers. More than that take a list.
    // Each is held by a handle, so one destroyed by an earlier receiver (even at once) is passed by.
    struct Held {
        Ref<Component> component;
        AnimationEventReceiver* receiver = nullptr;
    };
    constexpr std::size_t kHeld = 8;
    std::array<Held, kHeld> held{};
    std::vector<Held> more;
    std::size_t count = 0;
    const Node& n = node();
    for (std::size_t i = 0; i < n.componentCount(); ++i) {
        Component& c = n.component(i);
        if (c.isDestroying()) continue;
        AnimationEventReceiver* receiver = castTo<AnimationEventReceiver>(&c);
        if (receiver == nullptr) continue;
        Held entry{Ref<Component>(c), receiver};
        if (count < kHeld) {
            held[count] = std::move(entry);
        } else {
            // The ninth receiver moves the list over: the eight held ones are copied and the later
            // ones follow, so receivers is one span in component order.
            if (more.empty()) more.assign(held.begin(), held.end());
            more.push_back(std::move(entry));
        }
        ++count;
    }
    const std::span<const Held> receivers =
        more.empty() ? std::span<const Held>(held.data(), count) : std::span<const Held>(more);
    bool taken = false;
    for (const Held& entry : receivers) {
        if (entry.component.get() == nullptr) continue;
        try {
            taken = entry.receiver->receiveAnimationEvent(functionName) || taken;
        } catch (const std::exception& e) {
            platform().log().error("animation event '" + functionName + "' failed: " + e.what());
            // Counts as taken, so the failure is not followed by a warning that nobody received
            // the event; the other receivers still get it.
            taken = true;
        }
        // Disabling the component during an event skips the remaining receivers and the warning.
        if (!isActiveAndEnabled()) return;
    }
    if (!taken) {
        platform().log().warning("animation event '" + functionName + "' of state '" +
                                 std::string(stateName()) + "' on '" + node().path() + "' has no receiver");
    }
}

}  // namespace m3::plat
