/*
 * Times named steps by keeping each start time in a map and subtracting it from the current time
 * on stop. Both ends read the same now(), which prefers an installed clock over the steady one.
 * The state has no lock, so calls must stay on one thread.
 */
#include "core/log/StopwatchHelper.h"

#include "core/log/LogUtil.h"

#include <chrono>
#include <map>
#include <utility>

namespace m3 {

namespace {

struct StopwatchState {
    std::map<std::string, double, std::less<>> started;  // name -> start time, milliseconds
    StopwatchHelper::Clock clock;                        // empty: steady clock
};

StopwatchState& stopwatchState() {
    static StopwatchState s;
    return s;
}

double now() {
    if (stopwatchState().clock) return stopwatchState().clock();
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration<double, std::milli>(since).count();
}

}  // namespace

void StopwatchHelper::StartStopwatch(const std::string& name) {
    if (!LogUtil::CanShowLog()) return;
    // Restarting a running name overwrites its start time, and the earlier measurement is lost.
    stopwatchState().started.insert_or_assign(name, now());
}

double StopwatchHelper::StopStopwatch(const std::string& name) {
    // Stopping does not depend on the level: a stopwatch started before logging was switched off
    // still returns its time and is removed.
    const auto it = stopwatchState().started.find(name);
    if (it == stopwatchState().started.end()) return 0.0;
    // A start of 100 and a current reading of 350 give 250. The clock must not change in between,
    // or the two readings have different origins.
    const double elapsed = now() - it->second;
    stopwatchState().started.erase(it);
    if (LogUtil::CanShowLog()) LogUtil::LogFormat("{0}耗费时长:{1}毫秒", name, elapsed);
    return elapsed;
}

void StopwatchHelper::SetClock(Clock clock) {
    stopwatchState().clock = std::move(clock);
}

void StopwatchHelper::Reset() {
    stopwatchState().started.clear();
    stopwatchState().clock = nullptr;
}

}  // namespace m3
