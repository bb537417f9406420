#pragma once

// Tween: a value driven from a start to an end over a duration, advanced once per frame in the
// tween phase by Tweens (see Tweens.h for the timing rules). A tween has a weakly held target:
// once the target is gone the tween is dropped without any callback. Everything else is optional:
//
//   delay      seconds before the first play; onStart fires when the delay is over
//   ease       the shape of each play (OutQuad unless set), or a curve read at fraction x last key time
//   loops      plays in all (-1: forever) and how each repeats: Restart, Yoyo (back and forth) or
//              Incremental (each play goes on from where the last one ended)
//   update     the clock: game time (default) or unscaled time; timeScale multiplies either
//
// Callbacks of one advance fire in this order: onStart (first play only), onUpdate, onStepComplete
// (once per play that ended), onComplete, onKill. kill(false) fires nothing; kill(true) and
// complete() jump to the end value and fire onComplete, then onKill. A callback that throws is
// logged and the tween goes on. Main thread only.

#include "platform/anim/AnimationCurve.h"
#include "platform/anim/Ease.h"
#include "platform/base/InlineCallback.h"
#include "platform/base/Math.h"
#include "platform/base/Object.h"
#include "platform/base/Ref.h"
#include "platform/time/Time.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

namespace m3::plat {

class Log;
class Sequence;

enum class LoopType : uint8_t { Restart = 0, Yoyo = 1, Incremental = 2 };

// A property a tween writes: the object that owns it (the tween dies with it) and how to read and
// write it. Adapters for the scene's kinds live in TweenTargets.h.
template <class V>
struct TweenProperty {
    Ref<Object> target;
    std::function<V()> get;
    std::function<void(const V&)> set;
};

class Tween {
public:
    using Callback = InlineCallback;

    virtual ~Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // ---- Options (before the tween first plays) ----
    void setDelay(double seconds) { delay_ = seconds > 0.0 ? seconds : 0.0; }
    void setEase(Ease ease) {
        ease_ = ease;
        curve_.reset();
    }
    void setEase(AnimationCurve curve) { curve_ = std::move(curve); }
    void setLoops(int loops, LoopType type);  // 0 counts as 1; below -1 counts as -1
    void setId(std::string id) { id_ = std::move(id); }
    void setUpdate(TimeBase base) { base_ = base; }
    void setTimeScale(float scale) { timeScale_ = scale >= 0.0f ? scale : 0.0f; }
    void setTarget(Ref<Object> target) { target_ = std::move(target); }
    virtual void setRelative(bool relative) { (void)relative; }  // value tweens: end = start + end

    Callback onStart, onUpdate, onStepComplete, onComplete, onKill;

    // ---- State ----
    bool isActive() const { return !killed_; }  // false once completed or killed
    bool isComplete() const { return complete_; }
    bool isPlaying() const { return !killed_ && !paused_ && started_; }
    bool isPaused() const { return paused_; }
    int completedLoops() const { return completedLoops_; }
    double elapsed() const { return elapsed_; }    // seconds played, delay included
    double duration() const { return duration_; }  // of one play
    double delay() const { return delay_; }
    int loops() const { return loops_; }
    TimeBase updateBase() const { return base_; }
    float timeScale() const { return timeScale_; }
    const std::string& id() const { return id_; }
    const Ref<Object>& target() const { return target_; }
    bool targetGone() const { return !target_.isNull() && !target_.alive(); }
    bool inSequence() const { return parent_ != nullptr; }
    // Delay plus every play; infinite for endless loops.
    double fullDuration() const;

    // ---- Control ----
    void kill(bool complete = false);
    void complete() { kill(true); }
    void pause() { paused_ = true; }
    void play() { paused_ = false; }
    void restart();  // back to the start value, delay again, playing

    // ---- Tweens and Sequence only ----
    void advance(double seconds);  // plays on by seconds (already scaled)
    void goTo(double time);        // the state at time (delay included); fires what lies between
    void setLog(Log* log) { log_ = log; }
    void setParent(Sequence* parent) { parent_ = parent; }

protected:
    explicit Tween(double duration) : duration_(duration > 0.0 ? duration : 0.0) {}

    // Reads what the tween starts from; runs once, when the first play begins.
    virtual void startup() {}
    // Writes the value of play loopIndex at eased fraction (yoyo already applied).
    virtual void apply(float eased, int loopIndex) = 0;

    // Writes play loopIndex at the played fraction; by default eases it and calls apply.
    virtual void applyFraction(double fraction, int loopIndex);
    float easedAt(float fraction) const;
    bool isLinear() const { return ease_ == Ease::Linear && !curve_; }
    void fire(const Callback& callback);
    bool stopped() const { return killed_ || targetGone(); }
    LoopType loopType() const { return loopType_; }
    void setDuration(double duration) { duration_ = duration > 0.0 ? duration : 0.0; }

private:
    void applyPlay(int loopIndex, double fraction);
    void finish();

    double duration_ = 0.0f;
    double delay_ = 0.0f;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    Ease ease_ = kDefaultEase;
    std::optional<AnimationCurve> curve_;
    TimeBase base_ = TimeBase::Scaled;
    float timeScale_ = 1.0f;
    std::string id_;
    Ref<Object> target_;

    double elapsed_ = 0.0;
    int completedLoops_ = 0;
    bool started_ = false;
    bool complete_ = false;
    bool killed_ = false;
    bool paused_ = false;
    Log* log_ = nullptr;
    Sequence* parent_ = nullptr;
};

// ---- Value tweens ----

// The arithmetic a value tween needs: sums and differences for relative and incremental ends,
// scaling for the loop offset, and the lerp itself. Colours go channel by channel.
template <class V>
V tweenAdd(const V& a, const V& b) {
    return a + b;
}
template <class V>
V tweenSub(const V& a, const V& b) {
    return a - b;
}
template <class V>
V tweenScale(const V& a, float s) {
    return a * s;
}
template <>
inline Color tweenAdd<Color>(const Color& a, const Color& b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}
template <>
inline Color tweenSub<Color>(const Color& a, const Color& b) {
    return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a};
}
template <>
inline Color tweenScale<Color>(const Color& a, float s) {
    return {a.r * s, a.g * s, a.b * s, a.a * s};
}

template <class V>
V tweenLerp(const V& a, const V& b, float t) {
    return tweenAdd(a, tweenScale(tweenSub(b, a), t));
}
template <>
inline int tweenLerp<int>(const int& a, const int& b, float t) {
    return static_cast<int>(std::lround(static_cast<double>(a) + (static_cast<double>(b) - a) * t));
}

template <class V>
class ValueTween : public Tween {
public:
    // from: the value starts at `endOrFrom` and goes to what the property held when the tween began.
    ValueTween(TweenProperty<V> property, V endOrFrom, double duration, bool from)
        : Tween(duration), property_(std::move(property)), end_(endOrFrom), from_(from) {
        setTarget(property_.target);
        if (from_ && property_.target.alive() && property_.get && property_.set) {
            original_ = property_.get();
            property_.set(endOrFrom);
        }
    }

    void setRelative(bool relative) override { relative_ = relative; }
    const V& startValue() const { return start_; }
    const V& endValue() const { return end_; }

protected:
    void startup() override {
        if (!property_.get) return;
        const V current = property_.get();
        if (from_) {
            start_ = relative_ ? tweenAdd(original_, end_) : end_;
            end_ = original_;
        } else {
            start_ = current;
            if (relative_) end_ = tweenAdd(current, end_);
        }
    }
    void apply(float eased, int loopIndex) override {
        if (!property_.set || stopped()) return;
        if (loopType() == LoopType::Incremental && loopIndex > 0) {
            const V offset = tweenScale(tweenSub(end_, start_), static_cast<float>(loopIndex));
            property_.set(tweenLerp(tweenAdd(start_, offset), tweenAdd(end_, offset), eased));
        } else {
            property_.set(tweenLerp(start_, end_, eased));
        }
    }

private:
    TweenProperty<V> property_;
    V start_{};
    V end_{};
    V original_{};  // what the property held when a from-tween was made
    bool from_ = false;
    bool relative_ = false;
};

template <>
inline void ValueTween<int>::apply(float eased, int loopIndex) {
    if (!property_.set || stopped()) return;
    const int offset = loopType() == LoopType::Incremental ? (end_ - start_) * loopIndex : 0;
    property_.set(tweenLerp(start_ + offset, end_ + offset, eased));
}

// A tween that writes nothing: delayed calls and sequence intervals.
class EmptyTween : public Tween {
public:
    explicit EmptyTween(double duration) : Tween(duration) {}

protected:
    void apply(float, int) override {}
};

}  // namespace m3::plat
