/*
 * Holds the current host platform in one owning pointer, filled on demand by impl.
 */
#include "shell/MiniGamePlatform.h"

#include "shell/WebGamePlatform.h"

namespace m3 {

namespace {
std::unique_ptr<IMiniGamePlatform>& current() {
    static std::unique_ptr<IMiniGamePlatform> platform;
    return platform;
}
}  // namespace

IMiniGamePlatform& MiniGamePlatform::impl() {
    if (!current()) current() = std::make_unique<WebGamePlatform>();
    return *current();
}

void MiniGamePlatform::SetImpl(std::unique_ptr<IMiniGamePlatform> platform) {
    // Destroys the previous platform, so references obtained earlier from impl or FS must not be
    // kept.
    current() = std::move(platform);
}

}  // namespace m3
