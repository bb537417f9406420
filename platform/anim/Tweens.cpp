/*
 * Makes tweens, owns them in one list and plays them in the frame loop's tween phase. Shortcuts
 * such as move() and fade() build a TweenProperty and hand it to to(), while jumps, paths,
 * sequences and delayed calls are made here and go through add(). Callers get handles with weak
 * pointers, so a handle may outlive its tween and then does nothing. runPhase() advances the
 * tweens and drops the dead ones at its end; the kill methods only mark them. A tween inside a
 * sequence is skipped here, since its sequence plays it.
 */
#include "platform/anim/Tweens.h"

#include "platform/base/Log.h"
#include "platform/base/Services.h"
#include "platform/scene/Node.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <exception>
#include <string>
#include <utility>

namespace m3::plat {

namespace {

constexpr std::size_t kTweenRoom = 512;

// Moves to an end point in hops: the ease runs over the whole way, each hop rises `power` and lands.
class JumpTween : public Tween {
public:
    JumpTween(Node& node, Vec3 end, float power, int count, double duration)
        : Tween(duration), property_(positionOf(node)), end_(end), power_(power), count_(std::max(1, count)) {
        setTarget(property_.target);
    }

protected:
    void startup() override { start_ = property_.get(); }
    void apply(float eased, int loopIndex) override {
        (void)loopIndex;
        if (stopped()) return;
        Vec3 at = tweenLerp(start_, end_, eased);
        // With 2 hops and eased 0.25, hops and inHop are both 0.5, and 4 x 0.5 x 0.5 gives 1: the
        // top of the first hop, power_ above the straight line. At eased 0.5 inHop is back to 0
        // and the node touches down.
        const float hops = std::clamp(eased, 0.0f, 1.0f) * static_cast<float>(count_);
        const float inHop = hops - std::floor(hops);
        const bool landed = eased >= 1.0f || eased <= 0.0f;
        at.y += landed ? 0.0f : power_ * 4.0f * inHop * (1.0f - inHop);
        property_.set(at);
    }

private:
    TweenProperty<Vec3> property_;
    Vec3 start_;
    Vec3 end_;
    float power_;
    int count_;
};

// Moves along a polyline from the start position through the waypoints, evenly by length.
class PathTween : public Tween {
public:
    PathTween(Node& node, std::vector<Vec3> waypoints, double duration)
        : Tween(duration), property_(positionOf(node)), waypoints_(std::move(waypoints)) {
        setTarget(property_.target);
    }

protected:
    // Puts the node's place at the first play before the waypoints and sums up the lengths of the
    // legs. From (0, 0, 0) through (3, 4, 0) and (3, 4, 10), lengths_ becomes 0, 5, 15: one entry
    // per point, so the same index serves both lists.
    void startup() override {
        points_.clear();
        points_.push_back(property_.get());
        points_.insert(points_.end(), waypoints_.begin(), waypoints_.end());
        lengths_.assign(1, 0.0);
        for (std::size_t i = 1; i < points_.size(); ++i) {
            const Vec3 d = points_[i] - points_[i - 1];
            lengths_.push_back(lengths_.back() +
                               std::sqrt(static_cast<double>(d.x) * d.x + static_cast<double>(d.y) * d.y +
                                         static_cast<double>(d.z) * d.z));
        }
    }
    void apply(float eased, int loopIndex) override {
        (void)loopIndex;
        if (stopped() || points_.empty()) return;
        const double total = lengths_.back();
        if (points_.size() == 1 || total <= 0.0) {
            property_.set(points_.back());
            return;
        }
        const double at = std::clamp(static_cast<double>(eased), 0.0, 1.0) * total;
        // Finds the first point farther along than the wanted distance. With lengths 0, 5, 15,
        // eased 0.5 gives 7.5, so i is 2 and f is 2.5 / 10 = 0.25. The leading 0 never exceeds the
        // distance, which keeps i at 1 or more and i - 1 valid; at the full length no point is
        // farther, and the bound picks the last one.
        const auto it = std::upper_bound(lengths_.begin(), lengths_.end(), at);
        const std::size_t i =
            std::min<std::size_t>(static_cast<std::size_t>(it - lengths_.begin()), points_.size() - 1);
        const double span = lengths_[i] - lengths_[i - 1];
        // The span is 0 only when the path ends on a repeated point, and then that point is the
        // answer.
        const float f = span > 0.0 ? static_cast<float>((at - lengths_[i - 1]) / span) : 1.0f;
        property_.set(tweenLerp(points_[i - 1], points_[i], f));
    }

private:
    TweenProperty<Vec3> property_;
    std::vector<Vec3> waypoints_;
    std::vector<Vec3> points_;
    std::vector<double> lengths_;  // distance from the start to each point
};

}  // namespace

// ---- TweenHandle ----

std::shared_ptr<Tween> TweenHandle::get() const {
    // Null once the tween has ended, was killed or lost its target, so the methods built on get()
    // do nothing then. The returned pointer also keeps the tween alive while its callbacks run.
    std::shared_ptr<Tween> t = tween_.lock();
    return t && t->isActive() && !t->targetGone() ? t : nullptr;
}

bool TweenHandle::isActive() const {
    return get() != nullptr;
}
bool TweenHandle::isPlaying() const {
    auto t = get();
    return t && t->isPlaying();
}
bool TweenHandle::isComplete() const {
    // Uses lock() and not get(), since a finished tween is no longer active. The answer lasts only
    // as long as the tween has an owner: once runPhase() drops a finished tween that nothing else
    // holds, this is false again.
    auto t = tween_.lock();
    return t && t->isComplete();
}
double TweenHandle::elapsed() const {
    auto t = tween_.lock();
    return t ? t->elapsed() : 0.0;
}
int TweenHandle::completedLoops() const {
    auto t = tween_.lock();
    return t ? t->completedLoops() : 0;
}
void TweenHandle::kill(bool complete) const {
    if (auto t = get()) t->kill(complete);
}
void TweenHandle::pause() const {
    if (auto t = get()) t->pause();
}
void TweenHandle::play() const {
    if (auto t = get()) t->play();
}
void TweenHandle::restart() const {
    if (auto t = get()) t->restart();
}

// Runs f at once if the tween is still active, which is why the setters below may capture their
// arguments by reference and move from them. For a dead tween the option is dropped without notice
// and the chain goes on.
template <class F>
TweenHandle& TweenHandle::with(F&& f) {
    if (auto t = get()) f(*t);
    return *this;
}

TweenHandle& TweenHandle::setDelay(double s) {
    return with([&](Tween& t) { t.setDelay(s); });
}
TweenHandle& TweenHandle::setEase(Ease e) {
    return with([&](Tween& t) { t.setEase(e); });
}
TweenHandle& TweenHandle::setEase(AnimationCurve c) {
    return with([&](Tween& t) { t.setEase(std::move(c)); });
}
TweenHandle& TweenHandle::setLoops(int n, LoopType type) {
    return with([&](Tween& t) { t.setLoops(n, type); });
}
TweenHandle& TweenHandle::setId(std::string id) {
    return with([&](Tween& t) { t.setId(std::move(id)); });
}
TweenHandle& TweenHandle::setUpdate(TimeBase base) {
    return with([&](Tween& t) { t.setUpdate(base); });
}
TweenHandle& TweenHandle::setTimeScale(float scale) {
    return with([&](Tween& t) { t.setTimeScale(scale); });
}
// A ValueTween reads this flag in startup(), so it counts only if set before the first play
// begins. JumpTween and PathTween keep the base version, which ignores it.
TweenHandle& TweenHandle::setRelative(bool relative) {
    return with([&](Tween& t) { t.setRelative(relative); });
}
TweenHandle& TweenHandle::setTarget(Object& target) {
    return with([&](Tween& t) { t.setTarget(Ref<Object>(target)); });
}
TweenHandle& TweenHandle::onStart(Tween::Callback fn) {
    return with([&](Tween& t) { t.onStart = std::move(fn); });
}
TweenHandle& TweenHandle::onUpdate(Tween::Callback fn) {
    return with([&](Tween& t) { t.onUpdate = std::move(fn); });
}
TweenHandle& TweenHandle::onStepComplete(Tween::Callback fn) {
    return with([&](Tween& t) { t.onStepComplete = std::move(fn); });
}
// delayedCall() keeps its function here, so setting this on its handle replaces the delayed
// function.
TweenHandle& TweenHandle::onComplete(Tween::Callback fn) {
    return with([&](Tween& t) { t.onComplete = std::move(fn); });
}
TweenHandle& TweenHandle::onKill(Tween::Callback fn) {
    return with([&](Tween& t) { t.onKill = std::move(fn); });
}

// ---- SequenceHandle ----

SequenceHandle& SequenceHandle::append(const TweenHandle& tween) {
    // tween.get() is null for a tween that has ended or lost its target, and that null is what the
    // sequence is handed.
    if (auto s = sequence_.lock()) s->append(tween.get());
    return *this;
}
SequenceHandle& SequenceHandle::join(const TweenHandle& tween) {
    if (auto s = sequence_.lock()) s->join(tween.get());
    return *this;
}
SequenceHandle& SequenceHandle::prepend(const TweenHandle& tween) {
    if (auto s = sequence_.lock()) s->prepend(tween.get());
    return *this;
}
SequenceHandle& SequenceHandle::insert(double at, const TweenHandle& tween) {
    if (auto s = sequence_.lock()) s->insert(at, tween.get());
    return *this;
}
SequenceHandle& SequenceHandle::appendInterval(double seconds) {
    if (auto s = sequence_.lock()) s->appendInterval(seconds);
    return *this;
}
SequenceHandle& SequenceHandle::prependInterval(double seconds) {
    if (auto s = sequence_.lock()) s->prependInterval(seconds);
    return *this;
}
SequenceHandle& SequenceHandle::appendCallback(Tween::Callback fn) {
    if (auto s = sequence_.lock()) s->appendCallback(std::move(fn));
    return *this;
}
SequenceHandle& SequenceHandle::insertCallback(double at, Tween::Callback fn) {
    if (auto s = sequence_.lock()) s->insertCallback(at, std::move(fn));
    return *this;
}
double SequenceHandle::length() const {
    auto s = sequence_.lock();
    return s ? s->length() : 0.0;
}

// ---- Tweens ----

Tweens& Tweens::of(Services& platform) {
    FrameLoop& loop = platform.loop();
    if (auto* existing = dynamic_cast<Tweens*>(loop.system(Phase::Tweens))) return *existing;
    auto made = std::make_unique<Tweens>(platform.time(), platform.log());
    Tweens& tweens = *made;
    [[maybe_unused]] const bool installed = loop.install(Phase::Tweens, std::move(made));
    assert(installed && "the tween phase already runs another system");
    return tweens;
}

Tweens::Tweens(Time& time, Log& log) : time_(time), log_(log) {
    // A cascade's pieces, effects and their delayed returns run at once: room for them up front,
    // so a busy frame does not grow the list while the board plays.
    tweens_.reserve(kTweenRoom);
}

// The list takes the owning pointer and the handle only a weak one, made first because the move
// empties tween. The push may reallocate the list, so loops that can run callbacks go by index and
// copy the pointer.
TweenHandle Tweens::add(std::shared_ptr<Tween> tween) {
    tween->setLog(&log_);
    TweenHandle handle{std::weak_ptr<Tween>(tween)};
    tweens_.push_back(std::move(tween));
    return handle;
}

TweenHandle Tweens::move(Node& node, Vec3 end, double duration) {
    return to(positionOf(node), end, duration);
}
TweenHandle Tweens::moveAxis(Node& node, int axis, float end, double duration) {
    return to(axisOf(positionOf(node), axis), end, duration);
}
TweenHandle Tweens::localMove(Node& node, Vec3 end, double duration) {
    return to(localPositionOf(node), end, duration);
}
TweenHandle Tweens::localMoveAxis(Node& node, int axis, float end, double duration) {
    return to(axisOf(localPositionOf(node), axis), end, duration);
}
TweenHandle Tweens::scale(Node& node, Vec3 end, double duration) {
    return to(localScaleOf(node), end, duration);
}
TweenHandle Tweens::scale(Node& node, float end, double duration) {
    return to(localScaleOf(node), Vec3{end, end, end}, duration);
}
TweenHandle Tweens::scaleAxis(Node& node, int axis, float end, double duration) {
    return to(axisOf(localScaleOf(node), axis), end, duration);
}
TweenHandle Tweens::rotate(Node& node, Vec3 endEuler, double duration) {
    return to(eulerAnglesOf(node), endEuler, duration);
}
TweenHandle Tweens::localRotate(Node& node, Vec3 endEuler, double duration) {
    return to(localEulerAnglesOf(node), endEuler, duration);
}
TweenHandle Tweens::jump(Node& node, Vec3 end, float power, int count, double duration) {
    return add(
        std::allocate_shared<JumpTween>(PoolAllocator<JumpTween>(), node, end, power, count, duration));
}

TweenHandle Tweens::path(Node& node, std::vector<Vec3> waypoints, double duration) {
    return add(
        std::allocate_shared<PathTween>(PoolAllocator<PathTween>(), node, std::move(waypoints), duration));
}

TweenHandle Tweens::anchorMove(RectTransform& rect, Vec2 end, double duration) {
    return to(anchoredPositionOf(rect), end, duration);
}
TweenHandle Tweens::anchorMoveAxis(RectTransform& rect, int axis, float end, double duration) {
    return to(axisOf(anchoredPositionOf(rect), axis), end, duration);
}
TweenHandle Tweens::sizeDelta(RectTransform& rect, Vec2 end, double duration) {
    return to(sizeDeltaOf(rect), end, duration);
}
TweenHandle Tweens::color(Graphic& graphic, Color end, double duration) {
    return to(colorOf(graphic), end, duration);
}
TweenHandle Tweens::fade(Graphic& graphic, float endAlpha, double duration) {
    return to(alphaOf(graphic), endAlpha, duration);
}
TweenHandle Tweens::fade(CanvasGroup& group, float endAlpha, double duration) {
    return to(alphaOf(group), endAlpha, duration);
}
TweenHandle Tweens::color(SpriteRenderer& renderer, Color end, double duration) {
    return to(colorOf(renderer), end, duration);
}
TweenHandle Tweens::fade(SpriteRenderer& renderer, float endAlpha, double duration) {
    return to(alphaOf(renderer), endAlpha, duration);
}
TweenHandle Tweens::fade(SkeletonAnimation& skeleton, float endAlpha, double duration) {
    return to(alphaOf(skeleton), endAlpha, duration);
}
TweenHandle Tweens::fill(Image& image, float endAmount, double duration) {
    return to(fillAmountOf(image), endAmount, duration);
}
TweenHandle Tweens::slide(Slider& slider, float endValue, double duration) {
    return to(valueOf(slider), endValue, duration);
}

SequenceHandle Tweens::sequence() {
    auto s = std::allocate_shared<Sequence>(PoolAllocator<Sequence>());
    add(s);
    return SequenceHandle(s);
}

// The call is the onComplete of a tween that writes nothing and lasts the given seconds. With 0 or
// less it runs in the next tween phase that advances it, not at once. If the owner goes first it
// never runs; killing the tween with complete set runs it early.
TweenHandle Tweens::delayedCall(Object& owner, double seconds, Tween::Callback fn, TimeBase base) {
    auto t = std::allocate_shared<EmptyTween>(PoolAllocator<EmptyTween>(), seconds);
    t->setTarget(Ref<Object>(owner));
    t->setUpdate(base);
    t->onComplete = std::move(fn);
    return add(std::move(t));
}

// Matches by object handle and returns how many tweens it killed. Tweens inside a sequence are
// passed over, because the sequence runs them. Nothing is erased here, so a call from a callback
// during runPhase() leaves that loop's indexes valid.
std::size_t Tweens::killTarget(const Object& target, bool complete) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < tweens_.size(); ++i) {
        const std::shared_ptr<Tween> t = tweens_[i];  // a completion callback may add tweens
        if (!t->isActive() || t->inSequence() || t->target().handle() != target.handle()) continue;
        t->kill(complete);
        ++n;
    }
    return n;
}

std::size_t Tweens::killId(std::string_view id, bool complete) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < tweens_.size(); ++i) {
        const std::shared_ptr<Tween> t = tweens_[i];
        if (!t->isActive() || t->inSequence() || t->id() != id) continue;
        t->kill(complete);
        ++n;
    }
    return n;
}

void Tweens::killAll() {
    // kill(false) fires no callbacks, so the list cannot grow during this loop and needs no
    // copies.
    for (std::size_t i = 0; i < tweens_.size(); ++i) tweens_[i]->kill(false);
}

bool Tweens::isTweening(const Object& target) const {
    // Paused tweens and those still in their delay count as well; an object moved only from within
    // a sequence does not.
    return std::any_of(tweens_.begin(), tweens_.end(), [&](const auto& t) {
        return t->isActive() && !t->inSequence() && !t->targetGone() &&
               t->target().handle() == target.handle();
    });
}

std::size_t Tweens::activeCount() const {
    return static_cast<std::size_t>(std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) {
        return t->isActive() && !t->inSequence() && !t->targetGone();
    }));
}

double Tweens::delta(TimeBase base) const {
    switch (base) {
        case TimeBase::Scaled: return time_.deltaTime();
        case TimeBase::Unscaled: return time_.unscaledDeltaTime();
        case TimeBase::Realtime: return realDelta_;
    }
    return time_.deltaTime();
}

void Tweens::runPhase() {
    const double real = time_.realtimeSinceStartup();
    // While lastReal_ is negative there is no earlier reading to subtract, so the unscaled delta
    // stands in. After that, a clock reading that goes back counts as 0.
    realDelta_ = lastReal_ < 0.0 ? time_.unscaledDeltaTime() : std::max(0.0, real - lastReal_);
    lastReal_ = real;
    // Tweens made from here on (by callbacks) wait for the next frame.
    const std::size_t count = tweens_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // The copy keeps the tween alive and reachable while its callbacks run, even if one of
        // them adds tweens and the list reallocates.
        const std::shared_ptr<Tween> t = tweens_[i];
        if (!t->isActive() || t->inSequence()) continue;
        if (t->targetGone()) {
            t->kill(false);
            continue;
        }
        try {
            // With a delta of 0.02 and a time scale of 0.5 the tween moves on by 0.01. Once
            // started, a tween with scale 0 holds its value but still fires onUpdate, while a
            // paused one returns early.
            t->advance(delta(t->updateBase()) * t->timeScale());
        } catch (const std::exception& e) {  // a getter or setter failed: that tween ends, the rest play on
            log_.error(std::string("tween '") + t->id() + "' failed and was killed: " + e.what());
            t->kill(false);
        } catch (...) {
            log_.error("tween '" + t->id() + "' failed and was killed");
            t->kill(false);
        }
    }
    // Erased only after the loop, because its indexes must not shift. A tween that joined a
    // sequence leaves the list as well: from then on the sequence keeps it and advances it.
    std::erase_if(tweens_,
                  [](const auto& t) { return !t->isActive() || t->inSequence() || t->targetGone(); });
}

}  // namespace m3::plat
