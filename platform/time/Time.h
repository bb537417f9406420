#pragma once

// Time: the frame's clocks. Frame values (deltas, game time, frame count) are fixed for the whole
// frame at its first phase; the live values (realtimeSinceStartup, UTC, local time, boot time) read
// the clock source when asked.
//
// Each frame: unscaled delta = real seconds since the last frame, capped at maxDeltaTime;
// delta = unscaled delta x timeScale. Fixed steps consume scaled time, at most 5 per frame.

#include "platform/time/ClockSource.h"

#include <chrono>
#include <cstdint>

namespace m3::plat {

// Which clock a wait or a scheduled call runs on.
enum class TimeBase : uint8_t {
    Scaled = 0,    // game time: slowed, sped up or stopped by timeScale, capped per frame
    Unscaled = 1,  // frame time without the scale, still capped per frame
    Realtime = 2,  // real seconds since start, uncapped (a long pause counts in full)
};

class Time {
public:
    static constexpr int kMaxFixedStepsPerFrame = 5;

    explicit Time(const ClockSource& clock);

    // ---- Frame clocks ----
    double deltaTime() const { return deltaTime_; }                  // scaled seconds of this frame
    double unscaledDeltaTime() const { return unscaledDeltaTime_; }  // real seconds, capped
    double time() const { return time_; }                            // game seconds since start
    double unscaledTime() const { return unscaledTime_; }            // capped real seconds since start
    int64_t frameCount() const { return frameCount_; }               // 0 before the first frame

    double timeScale() const { return timeScale_; }
    bool setTimeScale(double scale);  // 0 pauses game time; a negative or NaN scale is refused
    double fixedDeltaTime() const { return fixedDeltaTime_; }
    bool setFixedDeltaTime(double seconds);  // > 0
    double maxDeltaTime() const { return maxDeltaTime_; }
    bool setMaxDeltaTime(double seconds);  // > 0

    double now(TimeBase base) const;  // time(), unscaledTime() or realtimeSinceStartup()

    // ---- Live clocks ----
    double realtimeSinceStartup() const;  // uncapped, runs while paused
    UtcTime utcNow() const { return clock_.utcNow(); }
    UtcTime localNow() const { return clock_.utcNow() + clock_.localOffset(); }
    std::chrono::seconds localOffset() const { return clock_.localOffset(); }
    int64_t bootMillis() const { return clock_.bootMillis(); }
    const ClockSource& clock() const { return clock_; }

    // ---- Frame loop only ----
    void beginFrame();     // phase 1: new deltas, frame count + 1
    int takeFixedSteps();  // phase 4: the fixed steps due this frame (0 to kMaxFixedStepsPerFrame)

private:
    const ClockSource& clock_;
    double startReal_;
    double lastFrameReal_;
    double deltaTime_ = 0.0;
    double unscaledDeltaTime_ = 0.0;
    double time_ = 0.0;
    double unscaledTime_ = 0.0;
    int64_t frameCount_ = 0;
    double timeScale_ = 1.0;
    double fixedDeltaTime_ = 0.02;
    double maxDeltaTime_ = 1.0 / 3.0;
    double fixedAccumulator_ = 0.0;
};

}  // namespace m3::plat
