#pragma once

// PermissionManager: the notification permission (query, and a jump to the app's notification
// settings) through the app's native class on Android; everywhere else the permission reads as
// granted and the jump does nothing. App-tracking authorisation is inert here (no request is
// issued); a native answer handed to GetAuthorizationStatus reaches a stored callback.

#include "core/app/SingletonBehaviour.h"

#include <cstdint>
#include <functional>
#include <string_view>

namespace m3 {

class PermissionManager : public SingletonBehaviour<PermissionManager> {
public:
    static constexpr std::string_view kNativeClass = "com.kifa.didor3.free.games.android.PermissionManager";

    bool IsNotificationEnabled();
    void IntentToNotification();
    void RequestTrackingAuthorizationWithCompletionHandler(std::function<void(std::int32_t)> callback);
    std::int32_t GetAppTrackingAuthorizationStatus() const { return -1; }
    void GetAuthorizationStatus(std::string_view status);
    void CheckAppTrackingAuthorizationStatus() {}
    bool IsIos13() const;  // only the desktop development profile says true

    bool HasNativeClass() const { return _jc; }

protected:
    void awake() override;

private:
    bool _jc = false;
    std::function<void(std::int32_t)> getAuthorizationStatusAction;
};

}  // namespace m3
