/*
 * Keeps a list of delayed calls and runs those that have come due, moving them out of the list
 * first so that an action can queue new ones while it runs.
 */
#include "sdk/hub/SdkEnvironment.h"

#include <algorithm>

namespace m3 {

void SdkEnvironment::After(double seconds, std::function<void()> action) {
    if (!action) return;
    // A negative delay counts as zero, so the call is due at the next RunDueTimers.
    timers_.push_back({MonotonicSeconds() + std::max(0.0, seconds), nextOrder_++, std::move(action)});
}

void SdkEnvironment::RunDueTimers() {
    const double now = MonotonicSeconds();
    std::vector<Timer> due;
    for (auto it = timers_.begin(); it != timers_.end();) {
        if (it->due <= now) {
            due.push_back(std::move(*it));
            it = timers_.erase(it);
        } else {
            ++it;
        }
    }
    std::sort(due.begin(), due.end(), [](const Timer& a, const Timer& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (Timer& timer : due) timer.action();  // a timer queued meanwhile waits for the next step
}

}  // namespace m3
