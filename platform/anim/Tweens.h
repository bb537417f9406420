#pragma once

// Tweens: makes tweens and plays them in the tween phase (9) of every frame. One per platform,
// made on first use by Tweens::of and kept by the frame loop.
//
// Timing:
//   - a tween made before the tween phase first advances in that phase, by the frame's delta;
//   - one made inside the tween phase (by another tween's callback) first advances next frame;
//   - a duration of 0 completes at its first advance;
//   - each advances by its clock's delta (game time unless setUpdate(Unscaled)) x its timeScale;
//   - tweens advance in the order they were made; a tween whose target is gone is dropped
//     without any callback, before it is advanced.
//
// Delayed calls run on unscaled time unless asked otherwise, and are dropped with their owner.
// Main thread only.

#include "platform/anim/Sequence.h"
#include "platform/anim/Tween.h"
#include "platform/anim/TweenTargets.h"
#include "platform/base/BlockPool.h"
#include "platform/loop/FrameLoop.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace m3::plat {

class Log;
class Node;
class Services;
class Time;

// A weak hold on a tween: every call on a tween that is gone does nothing (queries answer false
// or 0). Setters chain: tweens.move(node, end, 1).setEase(Ease::Linear).onComplete(f).
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(std::weak_ptr<Tween> tween) : tween_(std::move(tween)) {}

    bool isActive() const;  // false once completed, killed or dropped with its target
    bool isPlaying() const;
    bool isComplete() const;
    double elapsed() const;
    int completedLoops() const;
    std::shared_ptr<Tween> get() const;  // null once inactive

    void kill(bool complete = false) const;
    void complete() const { kill(true); }
    void pause() const;
    void play() const;
    void restart() const;

    TweenHandle& setDelay(double seconds);
    TweenHandle& setEase(Ease ease);
    TweenHandle& setEase(AnimationCurve curve);
    TweenHandle& setLoops(int loops, LoopType type = LoopType::Restart);
    TweenHandle& setId(std::string id);
    TweenHandle& setUpdate(TimeBase base);
    TweenHandle& setTimeScale(float scale);
    TweenHandle& setRelative(bool relative = true);  // value tweens: end = start + end
    TweenHandle& setTarget(Object& target);          // sequences and delayed calls: killed with it
    TweenHandle& onStart(Tween::Callback fn);
    TweenHandle& onUpdate(Tween::Callback fn);
    TweenHandle& onStepComplete(Tween::Callback fn);
    TweenHandle& onComplete(Tween::Callback fn);
    TweenHandle& onKill(Tween::Callback fn);

private:
    template <class F>
    TweenHandle& with(F&& f);

    std::weak_ptr<Tween> tween_;
};

// A weak hold on a sequence, with the placing calls; see Sequence.h.
class SequenceHandle : public TweenHandle {
public:
    SequenceHandle() = default;
    explicit SequenceHandle(const std::shared_ptr<Sequence>& sequence)
        : TweenHandle(sequence), sequence_(sequence) {}

    SequenceHandle& append(const TweenHandle& tween);
    SequenceHandle& join(const TweenHandle& tween);
    SequenceHandle& prepend(const TweenHandle& tween);
    SequenceHandle& insert(double at, const TweenHandle& tween);
    SequenceHandle& appendInterval(double seconds);
    SequenceHandle& prependInterval(double seconds);
    SequenceHandle& appendCallback(Tween::Callback fn);
    SequenceHandle& insertCallback(double at, Tween::Callback fn);
    double length() const;

private:
    std::weak_ptr<Sequence> sequence_;
};

class Tweens final : public PhaseSystem {
public:
    static Tweens& of(Services& platform);  // the platform's tween driver, made on first use

    Tweens(Time& time, Log& log);

    // ---- Values ----
    template <class V>
    TweenHandle to(TweenProperty<V> property, V end, double duration) {
        return add(std::allocate_shared<ValueTween<V>>(PoolAllocator<ValueTween<V>>(), std::move(property),
                                                       end, duration, false));
    }
    // Sets the property to `from` now, then tweens back to the value it held.
    template <class V>
    TweenHandle from(TweenProperty<V> property, V from, double duration) {
        return add(std::allocate_shared<ValueTween<V>>(PoolAllocator<ValueTween<V>>(), std::move(property),
                                                       from, duration, true));
    }

    // ---- Transform shortcuts (target: the node) ----
    TweenHandle move(Node& node, Vec3 end, double duration);
    TweenHandle moveAxis(Node& node, int axis, float end, double duration);  // axis 0 x, 1 y, 2 z
    TweenHandle localMove(Node& node, Vec3 end, double duration);
    TweenHandle localMoveAxis(Node& node, int axis, float end, double duration);
    TweenHandle scale(Node& node, Vec3 end, double duration);  // local scale
    TweenHandle scale(Node& node, float end, double duration);
    TweenHandle scaleAxis(Node& node, int axis, float end, double duration);
    TweenHandle rotate(Node& node, Vec3 endEuler, double duration);  // world, degrees
    TweenHandle localRotate(Node& node, Vec3 endEuler, double duration);
    // Hops of height `power` (world units, up) while moving to end; the ease spans all hops.
    TweenHandle jump(Node& node, Vec3 end, float power, int count, double duration);
    // Along straight lines from where the node is through each waypoint (world), evenly by length.
    TweenHandle path(Node& node, std::vector<Vec3> waypoints, double duration);

    // ---- UI and renderer shortcuts (target: the component) ----
    TweenHandle anchorMove(RectTransform& rect, Vec2 end, double duration);
    TweenHandle anchorMoveAxis(RectTransform& rect, int axis, float end, double duration);  // 0 x, 1 y
    TweenHandle sizeDelta(RectTransform& rect, Vec2 end, double duration);
    TweenHandle color(Graphic& graphic, Color end, double duration);
    TweenHandle fade(Graphic& graphic, float endAlpha, double duration);
    TweenHandle fade(CanvasGroup& group, float endAlpha, double duration);
    TweenHandle color(SpriteRenderer& renderer, Color end, double duration);
    TweenHandle fade(SpriteRenderer& renderer, float endAlpha, double duration);
    TweenHandle fade(SkeletonAnimation& skeleton, float endAlpha, double duration);
    TweenHandle fill(Image& image, float endAmount, double duration);
    TweenHandle slide(Slider& slider, float endValue, double duration);

    // ---- Sequences and delayed calls ----
    SequenceHandle sequence();
    TweenHandle delayedCall(Object& owner, double seconds, Tween::Callback fn,
                            TimeBase base = TimeBase::Unscaled);

    // ---- Control ----
    // Every top-level tween on the target; answers how many. complete: each jumps to its end first.
    std::size_t killTarget(const Object& target, bool complete = false);
    std::size_t killId(std::string_view id, bool complete = false);
    void killAll();
    bool isTweening(const Object& target) const;
    std::size_t activeCount() const;  // top-level tweens still active

    void runPhase() override;  // the tween phase

private:
    TweenHandle add(std::shared_ptr<Tween> tween);
    double delta(TimeBase base) const;

    Time& time_;
    Log& log_;
    std::vector<std::shared_ptr<Tween>> tweens_;  // creation order
    double lastReal_ = -1.0;
    double realDelta_ = 0.0;
};

}  // namespace m3::plat
