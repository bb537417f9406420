/*
 * Counts frames in update and turns the count into a rate once the measuring span is long enough.
 * The result is static, so several counters show and overwrite the same value, while each keeps
 * its own count and start time.
 */
#include "ui/effects/ShowFPS.h"

#include "platform/Platform.h"

#include <cmath>

namespace m3 {

plat::Color ShowFPS::ColorFor(int64_t fps) {
    if (fps >= 50) return kGood;
    if (fps >= 40) return kFair;
    return kPoor;
}

std::string ShowFPS::label() const {
    return "fps: " + std::to_string(mLastFps);
}

int64_t ShowFPS::nowMillis() const {
    return static_cast<int64_t>(std::floor(platform().time().realtimeSinceStartup() * 1000.0));
}

void ShowFPS::start() {
    const auto w = static_cast<float>(platform().app().screenWidth());
    const auto h = static_cast<float>(platform().app().screenHeight());
    // A 1080 by 1920 screen gives size 60 at (50, 1820), and a width of 540 gives size 30.
    fontSize_ = static_cast<int>(w / 1080.0f * 60.0f);
    rect_ = {w / 1080.0f * 50.0f, h - h / 1920.0f * 100.0f, 64.0f, 24.0f};
    mLastFrameTime = nowMillis();  // the first measurement spans this counter's own frames
}

void ShowFPS::update() {
    (void)platform().ui().debugOverlay().label({rect_, label(), labelColor(), fontSize_});
    ++mFrameCount;
    const int64_t now = nowMillis();
    const int64_t elapsed = now - mLastFrameTime;
    if (elapsed < 1000) return;
    // Dividing by the real span corrects for a late frame: 90 frames in 1500 ms give 60.
    mLastFps =
        static_cast<int64_t>(static_cast<double>(mFrameCount) / (static_cast<double>(elapsed) / 1000.0));
    mFrameCount = 0;
    mLastFrameTime = now;
}

}  // namespace m3
