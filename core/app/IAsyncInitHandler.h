#pragma once

// IAsyncInitHandler: a component the start-up pipeline makes and then waits for: the next class is
// made only once AsyncInit's task has finished, and the per-frame allowance starts again after it.

#include "platform/loop/Task.h"

namespace m3 {

class IAsyncInitHandler {
public:
    virtual plat::Task AsyncInit() = 0;

protected:
    ~IAsyncInitHandler() = default;
};

}  // namespace m3
