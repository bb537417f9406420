#pragma once

// NotificationDesktop: local notifications on a desktop: each plan is kept by id (a new plan of an
// id replaces the old one) and becomes delivered when the device clock reaches its fire time, with
// one log line naming the id, never its texts; where a freedesktop notification service runs it
// shows then as a desktop pop-up (without one it is logged once and kept in the list). Plans go to
// the channel "normalchannel", registered by Init; a plan of a channel not registered is kept but
// not shown, and deleting a channel cancels its plans. Nothing is sent while the settings switch
// notifications off; what was planned before stays planned.

#include "device/NotificationBase.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace m3::plat {
class DesktopNotifier;
}

namespace m3 {

class NotificationDesktop : public NotificationBase {
public:
    static constexpr const char* kChannelId = "normalchannel";

    struct Channel {
        std::string id, name, description;
        int importance = 3;  // default
        bool canShowBadge = true;
        bool enableLights = false;
        bool enableVibration = false;
        std::string lockScreenVisibility = "Private";
        bool enabled = true;
    };
    struct Notification {
        std::string title;
        std::string text;
        std::int64_t fireTime = 0;
    };
    struct Planned {
        ENotificationType type{};
        std::string title;
        std::string text;
        std::int64_t fireTime = 0;
        bool delivered = false;
        std::string channel = kChannelId;
        std::uint32_t popup = 0;  // the desktop service's id of its pop-up; 0: none shown
    };
    struct Options {
        std::string appName = "match3";                 // the pop-ups' application and the channel's name
        std::shared_ptr<plat::DesktopNotifier> popups;  // none: plans are kept and logged only
    };

    // now: the device clock in Unix seconds; isOpen: the settings switch (none: always on).
    explicit NotificationDesktop(std::function<std::int64_t()> now, std::function<bool()> isOpen = {});
    NotificationDesktop(std::function<std::int64_t()> now, std::function<bool()> isOpen, Options options);
    ~NotificationDesktop() override;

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
    void Deliver() override;  // every plan whose time has come, shown where a service runs

    void SetNotificationChannel(const std::string& channelId, const std::string& notificationName,
                                const std::string& notificationStr);
    std::optional<Channel> GetNotificationChannel(const std::string& channelId) const;
    std::vector<Channel> GetNotificationChannels() const;
    void DeleteNotificationChannel(const std::string& channelId);
    // Replaces a plan not yet delivered (false: none such, or no such channel).
    bool UpdateScheduledNotification(std::int32_t id, const Notification& notification,
                                     const std::string& channelId);

    const std::map<std::int32_t, Planned>& Plans() const { return plans_; }

private:
    void closePopup(const Planned& plan);  // the plan then goes

    std::function<std::int64_t()> now_;
    std::function<bool()> isOpen_;
    Options options_;
    std::map<std::int32_t, Planned> plans_;
    std::map<std::string, Channel> channels_;
    bool toldNoService_ = false;
};

}  // namespace m3
