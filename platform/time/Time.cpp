/*
 * Turns clock readings into frame time. beginFrame() measures the step since the last frame, caps
 * it, scales it and adds it to the totals; takeFixedSteps() then spends the scaled time in fixed
 * steps, so it belongs after beginFrame().
 */
#include "platform/time/Time.h"

#include <algorithm>
#include <cmath>

namespace m3::plat {

namespace {
// Sums of frame deltas carry rounding; a step this close to due is due.
constexpr double kTimerDueSlack = 1e-9;
}  // namespace

Time::Time(const ClockSource& clock)
    : clock_(clock), startReal_(clock.realSeconds()), lastFrameReal_(startReal_) {}

bool Time::setTimeScale(double scale) {
    // The negated comparison also refuses NaN. Zero is allowed and stops scaled time.
    if (!(scale >= 0.0) || std::isinf(scale)) return false;
    timeScale_ = scale;
    return true;
}

bool Time::setFixedDeltaTime(double seconds) {
    if (!(seconds > 0.0) || std::isinf(seconds)) return false;
    fixedDeltaTime_ = seconds;
    return true;
}

bool Time::setMaxDeltaTime(double seconds) {
    if (!(seconds > 0.0) || std::isinf(seconds)) return false;
    maxDeltaTime_ = seconds;
    return true;
}

double Time::now(TimeBase base) const {
    switch (base) {
        case TimeBase::Scaled: return time_;
        case TimeBase::Unscaled: return unscaledTime_;
        case TimeBase::Realtime: return realtimeSinceStartup();
    }
    return time_;
}

double Time::realtimeSinceStartup() const {
    return clock_.realSeconds() - startReal_;
}

void Time::beginFrame() {
    const double now = clock_.realSeconds();
    const double real = std::max(0.0, now - lastFrameReal_);
    lastFrameReal_ = now;
    // The cap comes before the scale: 0.5 s real with a cap of 0.1 and a scale of 2 gives 0.1
    // unscaled and 0.2 scaled.
    unscaledDeltaTime_ = std::min(real, maxDeltaTime_);
    deltaTime_ = unscaledDeltaTime_ * timeScale_;
    unscaledTime_ += unscaledDeltaTime_;
    time_ += deltaTime_;
    fixedAccumulator_ += deltaTime_;
    ++frameCount_;
}

int Time::takeFixedSteps() {
    int steps = 0;
    while (fixedAccumulator_ + kTimerDueSlack >= fixedDeltaTime_ && steps < kMaxFixedStepsPerFrame) {
        fixedAccumulator_ -= fixedDeltaTime_;
        ++steps;
    }
    // A backlog beyond the cap is dropped, so a slow frame cannot snowball into the next ones.
    if (fixedAccumulator_ + kTimerDueSlack >= fixedDeltaTime_) fixedAccumulator_ = 0.0;
    // The slack can let a step through slightly early, which leaves a tiny negative rest.
    fixedAccumulator_ = std::max(0.0, fixedAccumulator_);
    return steps;
}

}  // namespace m3::plat
