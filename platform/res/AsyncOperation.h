#pragma once

// AsyncOperation: a step that finishes a set number of frames after it began (at least one), so
// callers see it pending for a while, as a real disk read would be. Its work runs when it is first
// seen done, or at once through completeNow(). Main thread only.

#include "platform/time/Time.h"

#include <cstdint>

namespace m3::plat {

class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;
    AsyncOperation(const AsyncOperation&) = delete;
    AsyncOperation& operator=(const AsyncOperation&) = delete;

    bool isDone() {  // true from the frame it is due in, or after completeNow()
        if (!done_ && time_.frameCount() >= dueFrame_) completeNow();
        return done_;
    }
    void completeNow() {
        if (done_) return;
        done_ = true;
        run();
    }

protected:
    AsyncOperation(const Time& time, int frames)
        : time_(time), dueFrame_(time.frameCount() + (frames < 1 ? 1 : frames)) {}
    virtual void run() = 0;

private:
    const Time& time_;
    int64_t dueFrame_;
    bool done_ = false;
};

}  // namespace m3::plat
