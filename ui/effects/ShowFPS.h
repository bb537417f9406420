#pragma once

// ShowFPS: an on-screen frame counter. Each frame counts; once at least 1000 ms of wall-clock time
// have passed since the last measurement, the class-wide value becomes frames / seconds (whole
// frames per second) and the count starts again. The label reads "fps: N" in green at 50 or more,
// yellow from 40 to 49 and red below 40, sized and placed for the screen when it starts.

#include "platform/base/Math.h"
#include "platform/scene/Component.h"

#include <cstdint>
#include <string>

namespace m3 {

class ShowFPS : public plat::Cloneable<ShowFPS> {
public:
    static constexpr plat::Color kGood{0.0f, 1.0f, 0.0f, 1.0f};
    static constexpr plat::Color kFair{1.0f, 0.92156863f, 0.015686275f, 1.0f};
    static constexpr plat::Color kPoor{1.0f, 0.0f, 0.0f, 1.0f};

    static plat::Color ColorFor(int64_t fps);
    static int64_t LastFps() { return mLastFps; }
    static void ResetLastFps() { mLastFps = 0; }  // tests and application teardown

    std::string label() const;
    plat::Color labelColor() const { return ColorFor(mLastFps); }
    int fontSize() const { return fontSize_; }
    plat::Rect rect() const { return rect_; }

protected:
    void start() override;
    void update() override;

private:
    int64_t nowMillis() const;

    int fontSize_ = 0;
    plat::Rect rect_;
    int64_t mFrameCount = 0;
    int64_t mLastFrameTime = 0;  // ms
    static inline int64_t mLastFps = 0;
};

}  // namespace m3
