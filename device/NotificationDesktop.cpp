#include "device/NotificationDesktop.h"

#include "core/log/LogUtil.h"

#include <string>

namespace m3 {
namespace {

std::string idText(std::int32_t id) {
    return std::to_string(id);
}

}  // namespace

NotificationDesktop::NotificationDesktop(std::function<std::int64_t()> now, std::function<bool()> isOpen)
    : now_(std::move(now)), isOpen_(std::move(isOpen)) {}

void NotificationDesktop::Init() {
    LogUtil::Log("NotificationDesktop Init!");
}

bool NotificationDesktop::SetNotification(ENotificationType type, const std::string& title,
                                          const std::string& text, std::int64_t fireTime,
                                          std::optional<std::int64_t>) {
    if (isOpen_ && !isOpen_()) return false;
    const std::int32_t id = static_cast<std::int32_t>(type);
    const std::int64_t now = now_ ? now_() : 0;
    // A time already passed would show at once: such as an event's end reminder after the end.
    if (fireTime <= now) {
        LogUtil::Log("SetNotification refused, past fire time: id = " + idText(id) +
                     ",fireTime = " + std::to_string(fireTime));
        return false;
    }
    plans_.insert_or_assign(id, Planned{type, title, text, fireTime, false});
    // Titles and texts may carry the player's name: only their sizes are logged.
    LogUtil::Log("SetNotification,id = " + idText(id) + ",titleBytes = " + std::to_string(title.size()) +
                 ",textBytes = " + std::to_string(text.size()) + ",fireTime = " + std::to_string(fireTime));
    return true;
}

NotificationStatus NotificationDesktop::CheckScheduledNotificationStatus(std::int32_t id) {
    Deliver();
    const auto it = plans_.find(id);
    if (it == plans_.end()) return NotificationStatus::Unknown;
    return it->second.delivered ? NotificationStatus::Delivered : NotificationStatus::Scheduled;
}

void NotificationDesktop::Deliver() {
    const std::int64_t now = now_ ? now_() : 0;
    for (auto& [id, plan] : plans_) {
        if (plan.delivered || plan.fireTime > now) continue;
        plan.delivered = true;
        LogUtil::Log("OnNotificationReceived,data.Id = " + idText(id) + ",data.Channel = normalchannel");
    }
}

void NotificationDesktop::CancelDisplayedNotification(std::int32_t id) {
    LogUtil::Log("CancelDisplayedNotification,id = " + idText(id));
    Deliver();
    if (auto it = plans_.find(id); it != plans_.end() && it->second.delivered) plans_.erase(it);
}

void NotificationDesktop::CancelNotification(std::int32_t id) {
    LogUtil::Log("CancelNotification,id = " + idText(id));
    plans_.erase(id);
}

void NotificationDesktop::CancelScheduledNotification(std::int32_t id) {
    LogUtil::Log("CancelScheduledNotification,id = " + idText(id));
    Deliver();
    if (auto it = plans_.find(id); it != plans_.end() && !it->second.delivered) plans_.erase(it);
}

void NotificationDesktop::CancelAllDisplayedNotifications() {
    LogUtil::Log("CancelAllDisplayedNotifications!!!");
    Deliver();
    std::erase_if(plans_, [](const auto& e) { return e.second.delivered; });
}

void NotificationDesktop::CancelAllNotifications() {
    LogUtil::Log("CancelAllNotifications!!!");
    plans_.clear();
}

void NotificationDesktop::CancelAllScheduledNotifications() {
    LogUtil::Log("CancelAllScheduledNotifications!!!");
    Deliver();
    std::erase_if(plans_, [](const auto& e) { return !e.second.delivered; });
}

}  // namespace m3
