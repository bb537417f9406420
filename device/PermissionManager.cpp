/*
 * Reaches the native permission class over the platform bridge when awake has found it, and
 * otherwise answers with fixed defaults. The tracking part only stores a callback and later passes
 * it a parsed status.
 */
#include "device/PermissionManager.h"

#include "core/log/LogUtil.h"

#include "platform/Platform.h"

#include <charconv>

namespace m3 {

void PermissionManager::awake() {
    SingletonBehaviour<PermissionManager>::awake();
    // The bridge is asked only on a mobile device; every later native call depends on this flag.
    _jc = platform().app().isMobileDevice() && platform().bridge().hasClass(kNativeClass);
}

bool PermissionManager::IsNotificationEnabled() {
    if (LogUtil::CanShowLog()) LogUtil::Log("IsNotificationEnabled!!!");
    if (!_jc) return true;
    return platform().bridge().callStatic(kNativeClass, "isNotificationEnabled").as<bool>(true);
}

void PermissionManager::IntentToNotification() {
    if (LogUtil::CanShowLog()) LogUtil::Log("IntentToNotification!!!");
    if (_jc) platform().bridge().callStatic(kNativeClass, "intentToNotification");
}

void PermissionManager::RequestTrackingAuthorizationWithCompletionHandler(
    std::function<void(std::int32_t)> callback) {
    LogUtil::Log("RequestTrackingAuthorizationWithCompletionHandler");
    // Replaces any callback stored before; it stays stored after an answer, so several answers can
    // reach it.
    getAuthorizationStatusAction = std::move(callback);
}

void PermissionManager::GetAuthorizationStatus(std::string_view status) {
    if (!getAuthorizationStatusAction) return;
    std::int32_t value = 0;
    const auto [end, ec] = std::from_chars(status.data(), status.data() + status.size(), value);
    // The whole text must be a number: "3" is passed on, while "3x" or an empty text is logged and
    // the callback is not called.
    if (ec != std::errc() || end != status.data() + status.size()) {
        LogUtil::LogWarning("GetAuthorizationStatus: not a number: " + LogUtil::ShortText(status, 32));
        return;
    }
    getAuthorizationStatusAction(value);
}

bool PermissionManager::IsIos13() const {
    return platform().app().profile() == plat::DeviceProfile::Desktop;
}

}  // namespace m3
