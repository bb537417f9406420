/*
 * Logs a warning and returns null, since no window is held.
 */
#include "core/app/WindowHandler.h"

#include "core/log/LogUtil.h"

namespace m3 {

const WindowInfo* WindowHandler::GetCurrentWindow() {
    LogUtil::LogWarning("窗口列表里没有窗口!!!");
    return nullptr;
}

}  // namespace m3
