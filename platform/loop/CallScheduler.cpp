#include "platform/loop/CallScheduler.h"

#include "platform/base/Log.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

namespace m3::plat {

namespace {
constexpr double kDueSlack = 1e-9;  // sums of frame deltas carry rounding
}

CallScheduler::CallScheduler(Time& time, Log& log) : time_(time), log_(log) {}

void CallScheduler::invoke(Object& owner, std::string key, double delay, std::function<void()> call,
                           TimeBase base) {
    const double wait = std::isfinite(delay) ? std::max(0.0, delay) : 0.0;
    calls_.push_back(
        {Ref<Object>(owner), std::move(key), std::move(call), base, time_.now(base) + wait, 0.0, false});
}

void CallScheduler::invokeRepeating(Object& owner, std::string key, double first, double period,
                                    std::function<void()> call, TimeBase base) {
    if (!(period > 0.0) || !std::isfinite(period)) {
        log_.error("invokeRepeating '" + key + "': the period must be above 0 seconds; not scheduled");
        return;
    }
    const double wait = std::isfinite(first) ? std::max(0.0, first) : 0.0;
    calls_.push_back(
        {Ref<Object>(owner), std::move(key), std::move(call), base, time_.now(base) + wait, period, false});
}

void CallScheduler::cancelInvoke(const Object& owner, std::string_view key) {
    for (Call& c : calls_) {
        if (c.owner.handle() == owner.handle() && c.key == key) c.cancelled = true;
    }
}

void CallScheduler::cancelInvoke(const Object& owner) {
    for (Call& c : calls_) {
        if (c.owner.handle() == owner.handle()) c.cancelled = true;
    }
}

bool CallScheduler::isLive(const Call& call) const {
    if (call.cancelled) return false;
    const Object* owner = call.owner.get();
    return owner && !owner->isDestroying();
}

bool CallScheduler::isInvoking(const Object& owner, std::string_view key) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) {
        return c.owner.handle() == owner.handle() && c.key == key && isLive(c);
    });
}

bool CallScheduler::isInvoking(const Object& owner) const {
    return std::any_of(calls_.begin(), calls_.end(),
                       [&](const Call& c) { return c.owner.handle() == owner.handle() && isLive(c); });
}

std::size_t CallScheduler::pendingCount() const {
    return static_cast<std::size_t>(
        std::count_if(calls_.begin(), calls_.end(), [&](const Call& c) { return isLive(c); }));
}

void CallScheduler::beginTaskPhase() {
    phaseStart_ = calls_.size();
}

void CallScheduler::runTaskPhase() {
    if (running_) return;
    running_ = true;
    // Calls scheduled in this phase (by its tasks or by these calls) sit past n: next frame.
    const std::size_t n = std::min(std::exchange(phaseStart_, SIZE_MAX), calls_.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (!isLive(calls_[i])) {
            calls_[i].cancelled = true;
            continue;
        }
        const double now = time_.now(calls_[i].base);
        if (now + kDueSlack < calls_[i].due) continue;
        if (calls_[i].period > 0.0) {
            calls_[i].due = std::max(calls_[i].due + calls_[i].period, now);
        } else {
            calls_[i].cancelled = true;  // a one-shot is spent before it runs
        }
        // A copy: the call may schedule more, which can move the list. The key is read by index
        // only on failure (nothing leaves the list before the loop ends), so a repeating call
        // with a long key costs no allocation.
        const std::function<void()> fn = calls_[i].fn;
        try {
            fn();
        } catch (const std::exception& e) {
            log_.error("invoke '" + calls_[i].key + "' failed: " + e.what());
        } catch (...) {
            log_.error("invoke '" + calls_[i].key + "' failed");
        }
    }
    std::erase_if(calls_, [&](const Call& c) { return !isLive(c); });
    running_ = false;
}

}  // namespace m3::plat
