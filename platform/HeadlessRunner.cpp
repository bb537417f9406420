/*
 * Builds a Platform on a virtual clock and steps it.
 */
#include "platform/HeadlessRunner.h"

#include <utility>

namespace m3::plat {

PlatformOptions HeadlessRunner::testOptions() {
    PlatformOptions options;
    options.echoLog = false;
    options.captureLog = true;
    return options;
}

// Members are built in declaration order: the clock must exist before the platform that uses it.
HeadlessRunner::HeadlessRunner(PlatformOptions options)
    : platform_(clock_, std::move(options)), input_(platform_.input()) {}

void HeadlessRunner::advance(int frames, double frameSeconds) {
    for (int i = 0; i < frames; ++i) {
        // Clock first, so the frame measures this step.
        clock_.advance(frameSeconds);
        platform_.runFrame();
    }
}

}  // namespace m3::plat
