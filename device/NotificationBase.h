#pragma once

// NotificationBase: the device's local notifications: plan one by id at a fire time on the game
// clock, ask its status, cancel it shown or planned. A fire time that is not in the future is not
// planned (it would show at once). Texts carry player data: implementations log ids, sizes and
// times, never the texts.

#include "device/ENotificationType.h"

#include <cstdint>
#include <optional>
#include <string>

namespace m3 {

enum class NotificationStatus : std::int32_t { Unavailable = 0, Unknown = 1, Scheduled = 2, Delivered = 3 };

class NotificationBase {
public:
    virtual ~NotificationBase() = default;

    virtual void Init() = 0;
    // fireTime: Unix seconds on the device clock; the repeat interval is not used. False when it
    // was not planned (switched off in the settings, or a fire time not after now).
    virtual bool SetNotification(ENotificationType type, const std::string& title, const std::string& text,
                                 std::int64_t fireTime, std::optional<std::int64_t> repeatInterval = {}) = 0;
    virtual NotificationStatus CheckScheduledNotificationStatus(std::int32_t id) = 0;
    virtual void CancelDisplayedNotification(std::int32_t id) = 0;
    virtual void CancelNotification(std::int32_t id) = 0;
    virtual void CancelScheduledNotification(std::int32_t id) = 0;
    virtual void CancelAllDisplayedNotifications() = 0;
    virtual void CancelAllNotifications() = 0;
    virtual void CancelAllScheduledNotifications() = 0;
    // Shows what has come due where the service does not do it by itself (called as time passes).
    virtual void Deliver() {}
};

}  // namespace m3
