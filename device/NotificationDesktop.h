#pragma once

// NotificationDesktop: local notifications on a desktop: each plan is kept by id (a new plan of an
// id replaces the old one) and becomes delivered when the game clock reaches its fire time, with
// one log line naming the id, never its texts. Nothing is sent while the settings switch
// notifications off; what was planned before stays planned.

#include "device/NotificationBase.h"

#include <functional>
#include <map>
#include <vector>

namespace m3 {

class NotificationDesktop : public NotificationBase {
public:
    struct Planned {
        ENotificationType type{};
        std::string title;
        std::string text;
        std::int64_t fireTime = 0;
        bool delivered = false;
    };

    // now: the device clock in Unix seconds; isOpen: the settings switch (none: always on).
    explicit NotificationDesktop(std::function<std::int64_t()> now, std::function<bool()> isOpen = {});

    void Init() override;
    bool SetNotification(ENotificationType type, const std::string& title, const std::string& text,
                         std::int64_t fireTime, std::optional<std::int64_t> repeatInterval = {}) override;
    NotificationStatus CheckScheduledNotificationStatus(std::int32_t id) override;
    void CancelDisplayedNotification(std::int32_t id) override;
    void CancelNotification(std::int32_t id) override;
    void CancelScheduledNotification(std::int32_t id) override;
    void CancelAllDisplayedNotifications() override;
    void CancelAllNotifications() override;
    void CancelAllScheduledNotifications() override;

    // Marks every plan whose time has come as delivered (the game calls it as time passes).
    void Deliver();
    const std::map<std::int32_t, Planned>& Plans() const { return plans_; }

private:
    std::function<std::int64_t()> now_;
    std::function<bool()> isOpen_;
    std::map<std::int32_t, Planned> plans_;
};

}  // namespace m3
