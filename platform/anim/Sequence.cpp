#include "platform/anim/Sequence.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace m3::plat {

namespace {
// Summed frame deltas miss placed times by a rounding step; this close counts as reached.
constexpr double kPlaceEpsilon = 1e-6;
}  // namespace

Sequence::Sequence() : Tween(0.0f) {
    setEase(Ease::Linear);
}

bool Sequence::accept(const std::shared_ptr<Tween>& tween) const {
    return tween && tween.get() != this && tween->isActive() && !tween->inSequence() &&
           tween->elapsed() == 0.0 && !tween->isPlaying();
}

void Sequence::extendTo(double end) {
    length_ = std::max(length_, end);
    setDuration(length_);
}

bool Sequence::place(double at, const std::shared_ptr<Tween>& tween) {
    if (!accept(tween)) return false;
    if (tween->loops() < 0) tween->setLoops(1, LoopType::Restart);
    tween->setParent(this);
    items_.push_back({at, tween, {}});
    extendTo(at + tween->fullDuration());
    return true;
}

bool Sequence::append(const std::shared_ptr<Tween>& tween) {
    const double at = length_;
    if (!place(at, tween)) return false;
    lastAppendAt_ = at;
    return true;
}

bool Sequence::join(const std::shared_ptr<Tween>& tween) {
    return place(lastAppendAt_, tween);
}

bool Sequence::insert(double at, const std::shared_ptr<Tween>& tween) {
    return place(std::max(0.0, at), tween);
}

bool Sequence::prepend(const std::shared_ptr<Tween>& tween) {
    if (!accept(tween)) return false;
    const double shift = tween->fullDuration();
    for (Item& item : items_) item.at += shift;
    lastAppendAt_ += shift;
    length_ += shift;
    return place(0.0, tween);
}

void Sequence::appendInterval(double seconds) {
    extendTo(length_ + std::max(0.0, seconds));
}

void Sequence::prependInterval(double seconds) {
    const double shift = std::max(0.0, seconds);
    for (Item& item : items_) item.at += shift;
    lastAppendAt_ += shift;
    extendTo(length_ + shift);
}

void Sequence::appendCallback(Callback callback) {
    items_.push_back({length_, nullptr, std::move(callback)});
}

void Sequence::insertCallback(double at, Callback callback) {
    items_.push_back({std::max(0.0, at), nullptr, std::move(callback)});
}

void Sequence::applyFraction(double fraction, int loopIndex) {
    if (loopIndex != loop_) {
        // A new play of the timeline: finish the old one going forward, then start over.
        if (loopType() != LoopType::Yoyo) {
            driveTo(length_);
            position_ = -1.0;
        }
        loop_ = loopIndex;
    }
    // Linear keeps the timeline in double precision, so placed times fire on the frame that reaches them.
    const double eased = isLinear() ? fraction : static_cast<double>(easedAt(static_cast<float>(fraction)));
    driveTo(eased * length_);
}

void Sequence::driveTo(double position) {
    const double previous = position_;
    position_ = position;
    const std::size_t n = items_.size();  // items placed by a callback wait for the next drive
    if (position < previous) {
        // Rewinding: the latest items first, so the earliest one's start value is what stays.
        std::vector<std::size_t> order(n);
        for (std::size_t i = 0; i < n; ++i) order[i] = i;
        std::stable_sort(order.begin(), order.end(),
                         [this](std::size_t a, std::size_t b) { return items_[a].at > items_[b].at; });
        for (std::size_t i : order) {
            if (!driveItem(i, position, previous)) return;
        }
        return;
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (!driveItem(i, position, previous)) return;
    }
}

bool Sequence::driveItem(std::size_t i, double position, double previous) {
    if (stopped()) return false;
    // Only what the step needs is taken from the item: a callback may place more items and move
    // the list, so the tween is held and the callback runs from a moved-out copy.
    const double at = items_[i].at;
    if (const std::shared_ptr<Tween> tween = items_[i].tween) {
        if (!tween->isActive() || tween->targetGone()) return true;
        if (position + kPlaceEpsilon < at && tween->elapsed() == 0.0) return true;       // not reached
        if (tween->isComplete() && position - at >= tween->fullDuration()) return true;  // done
        tween->goTo(position - at);
    } else if (position > previous && at <= position + kPlaceEpsilon && at > previous + kPlaceEpsilon) {
        Callback callback = std::move(items_[i].callback);
        fire(callback);
        if (i < items_.size() && !items_[i].tween && !items_[i].callback)
            items_[i].callback = std::move(callback);
    }
    return true;
}

}  // namespace m3::plat
