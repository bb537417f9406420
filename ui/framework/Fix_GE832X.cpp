/*
 * Checks the graphics device name at start and, on a match, runs a task that counts frames and
 * requests flushes.
 */
#include "ui/framework/Fix_GE832X.h"

#include "platform/Platform.h"

namespace m3::ui {

bool Fix_GE832X::IsAffectedChip(const std::string& graphicsDeviceName) {
    return graphicsDeviceName.find("GE8322") != std::string::npos ||
           graphicsDeviceName.find("GE8320") != std::string::npos;
}

void Fix_GE832X::start() {
    if (!IsAffectedChip(platform().systemInfo().graphicsDeviceName)) {
        destroy();
        return;
    }
    startTask(CallGLFlushAtEndOfFrames(), "CallGLFlushAtEndOfFrames");
}

plat::Task Fix_GE832X::CallGLFlushAtEndOfFrames() {
    for (;;) {
        co_await plat::endOfFrame();
        // Counts 1 to 1000 go on waiting; at 1001 the test fails, the count returns to 0 and the
        // flush is requested.
        if (++_checkTime <= CHECK_MAX) continue;
        _checkTime = 0;
        platform().ui().graphics().requestFlush();
    }
}

}  // namespace m3::ui
