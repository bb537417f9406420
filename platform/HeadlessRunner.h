#pragma once

// HeadlessRunner: a Platform on a VirtualClock, stepped frame by frame, for tests and tools.
// advance(n, dt) moves the clock by dt and runs one frame, n times. By default it keeps its log
// (captured, not echoed) and its settings in memory.

#include "platform/Platform.h"
#include "platform/input/ScriptedInput.h"
#include "platform/time/VirtualClock.h"

namespace m3::plat {

class HeadlessRunner {
public:
    static PlatformOptions testOptions();  // no folders, log captured and quiet

    explicit HeadlessRunner(PlatformOptions options = testOptions());

    void advance(int frames, double frameSeconds = 1.0 / 60.0);

    Platform& platform() { return platform_; }
    VirtualClock& clock() { return clock_; }
    ScriptedInput& input() { return input_; }

private:
    VirtualClock clock_;
    Platform platform_;
    ScriptedInput input_;
};

}  // namespace m3::plat
