/*
 * Moves a tween along its own time line and writes the value that belongs to each moment.
 * advance() adds a frame's seconds to elapsed_ and passes the sum to goTo(), which works out the
 * play and the fraction from that absolute time, so a sequence can also send it backwards. The
 * value goes out through applyPlay(), applyFraction() and the subclass's apply(), before onUpdate
 * and the later callbacks run. A callback may kill the tween or its target, so stopped() or
 * killed_ is tested again before the work goes on.
 */
#include "platform/anim/Tween.h"

#include "platform/base/Log.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <string>

namespace m3::plat {

namespace {
// Summed frame deltas miss exact sums by a rounding step; a play that is this close has ended.
constexpr double kTimeEpsilon = 1e-6;
// Bounds the step callbacks of one advance when a tiny duration meets a long frame.
constexpr int kMaxStepsPerAdvance = 10000;
}  // namespace

void Tween::setLoops(int loops, LoopType type) {
    loops_ = loops == 0 ? 1 : (loops < -1 ? -1 : loops);
    loopType_ = type;
}

double Tween::fullDuration() const {
    if (loops_ < 0) return std::numeric_limits<double>::infinity();
    return delay_ + duration_ * loops_;
}

float Tween::easedAt(float fraction) const {
    if (curve_) return curve_->evaluate(fraction * curve_->lastKeyTime());
    return evaluateEase(ease_, fraction);
}

void Tween::fire(const Callback& callback) {
    if (!callback || stopped()) return;
    try {
        callback();
    } catch (const std::exception& e) {
        if (log_) log_->error(std::string("tween '") + id_ + "': a callback failed: " + e.what());
    } catch (...) {
        if (log_) log_->error("tween '" + id_ + "': a callback failed");
    }
}

void Tween::applyPlay(int loopIndex, double fraction) {
    // In a yoyo, odd plays run backwards: play 1 at fraction 0.25 is written as 0.75, so two plays
    // end on the start value.
    const bool backwards = loopType_ == LoopType::Yoyo && loopIndex % 2 == 1;
    applyFraction(backwards ? 1.0 - fraction : fraction, loopIndex);
}

void Tween::applyFraction(double fraction, int loopIndex) {
    apply(easedAt(static_cast<float>(fraction)), loopIndex);
}

void Tween::advance(double seconds) {
    if (killed_ || paused_) return;
    goTo(elapsed_ + std::max(0.0, seconds));
}

void Tween::goTo(double time) {
    if (killed_) return;
    time = std::max(0.0, time);
    elapsed_ = time;
    if (time + kTimeEpsilon < delay_) {
        if (started_) {  // a sequence rewound before this child began
            completedLoops_ = 0;
            complete_ = false;
            applyPlay(0, 0.0);
        }
        return;
    }
    if (!started_) {
        started_ = true;
        startup();
        fire(onStart);
        if (stopped()) return;
    }
    const double played = time - delay_;
    const bool endless = loops_ < 0;
    int reached = 0;
    double position = 0.0;
    if (duration_ <= 0.0) {
        reached = endless ? completedLoops_ + 1 : loops_;
    } else {
        // With duration 0.5, 3 loops and 1.2 seconds played, floor(2.4) gives 2 whole plays and
        // position 0.2, which is written as play 2 at fraction 0.4.
        const double plays = std::floor((played + kTimeEpsilon) / duration_);
        // The endless cap keeps the cast below inside the range of int.
        const double cap = endless ? static_cast<double>(std::numeric_limits<int>::max() - 1) : loops_;
        reached = static_cast<int>(std::clamp(plays, 0.0, cap));
        position = std::clamp(played - reached * duration_, 0.0, duration_);
    }
    const bool finished = !endless && reached >= loops_;
    if (reached < completedLoops_) {  // rewound: no callbacks on the way back
        completedLoops_ = reached;
        complete_ = false;
    }
    if (finished) {
        applyPlay(loops_ - 1, 1.0);
    } else if (duration_ <= 0.0) {
        applyPlay(reached, 1.0);
    } else {
        applyPlay(reached, position / duration_);
    }
    if (stopped()) return;
    fire(onUpdate);
    // completedLoops_ still jumps to reached below, so step callbacks past the bound are dropped,
    // not carried into the next advance.
    const int steps = std::min(reached - completedLoops_, kMaxStepsPerAdvance);
    for (int i = 0; i < steps && !stopped(); ++i) fire(onStepComplete);
    completedLoops_ = std::max(completedLoops_, reached);
    if (finished && !complete_ && !stopped()) finish();
}

void Tween::finish() {
    complete_ = true;
    fire(onComplete);
    if (parent_ != nullptr) return;  // the sequence keeps its children to replay them
    if (killed_) return;
    // fire() is silent once killed_ is set, so onKill has to go out first.
    fire(onKill);
    killed_ = true;
}

void Tween::kill(bool complete) {
    if (killed_) return;
    if (complete && !targetGone()) {
        if (!started_) {
            started_ = true;
            startup();
            fire(onStart);
        }
        if (!killed_ && !targetGone()) {
            // An endless tween has no last play, so it stops at the end of the play it is in.
            const int last = loops_ < 0 ? completedLoops_ : loops_ - 1;
            applyPlay(last, 1.0);
            if (!complete_) {
                complete_ = true;
                fire(onComplete);
            }
            if (!killed_) fire(onKill);
        }
    }
    killed_ = true;
}

void Tween::restart() {
    if (killed_) return;
    // Once set, started_ stays set, so startup() and onStart do not run again and the first start
    // value is kept.
    if (started_) applyPlay(0, 0.0);
    elapsed_ = 0.0;
    completedLoops_ = 0;
    complete_ = false;
    paused_ = false;
}

}  // namespace m3::plat
