#pragma once

#include <functional>
#include <string>

namespace m3 {

// StopwatchHelper: named stopwatches that time start-up steps and log their durations, only
// while logging is on. Main thread only.
class StopwatchHelper {
public:
    // Milliseconds since any fixed start; the platform's stopwatch clock, a fake in tests.
    using Clock = std::function<double()>;

    // Only while logging is on: starts a stopwatch under the name, replacing one of that name.
    static void StartStopwatch(const std::string& name);
    // Elapsed milliseconds of the named stopwatch, which is forgotten; 0 when none runs.
    // Logs "{0}耗费时长:{1}毫秒" while logging is on.
    static double StopStopwatch(const std::string& name);

    static void SetClock(Clock clock);  // an empty clock restores the steady clock
    static void Reset();                // forgets every stopwatch, restores the steady clock
};

}  // namespace m3
