/*
 * Keeps planned and delivered notifications in one table by id, each tied to a channel, and shows
 * the due ones as desktop popups. Nothing here runs by itself: Deliver compares fire times with
 * the clock and moves plans from scheduled to delivered. Calls that depend on that state run
 * Deliver first, so their answer does not hinge on when it last ran. Init has to come before the
 * first delivery, since a plan whose channel is not registered is marked delivered without a
 * popup.
 */
#include "device/NotificationDesktop.h"

#include "core/log/LogUtil.h"

#include "platform/device/DesktopNotifier.h"

#include <string>

namespace m3 {
namespace {

std::string idText(std::int32_t id) {
    return std::to_string(id);
}

}  // namespace

NotificationDesktop::NotificationDesktop(std::function<std::int64_t()> now, std::function<bool()> isOpen)
    : NotificationDesktop(std::move(now), std::move(isOpen), Options{}) {}

NotificationDesktop::NotificationDesktop(std::function<std::int64_t()> now, std::function<bool()> isOpen,
                                         Options options)
    : now_(std::move(now)), isOpen_(std::move(isOpen)), options_(std::move(options)) {}

NotificationDesktop::~NotificationDesktop() = default;

void NotificationDesktop::Init() {
    LogUtil::Log("NotificationDesktop Init!");
    SetNotificationChannel(kChannelId, options_.appName, options_.appName + "Des");
}

void NotificationDesktop::SetNotificationChannel(const std::string& channelId,
                                                 const std::string& notificationName,
                                                 const std::string& notificationStr) {
    LogUtil::Log("SetNotificationChannel!!! channelId = " + channelId +
                 ",notificationName = " + notificationName + ",notificationStr = " + notificationStr);
    // Starts from a fresh Channel, so setting an id again puts its other settings back to their
    // defaults; plans that name the channel stay.
    Channel channel;
    channel.id = channelId;
    channel.name = notificationName;
    channel.description = notificationStr;
    channels_.insert_or_assign(channelId, channel);
    LogUtil::LogWarning(
        "SetNotification,channel.Enabled = " + std::string(channel.enabled ? "True" : "False") +
        ",channel.LockScreenVisibility = " + channel.lockScreenVisibility);
}

std::optional<NotificationDesktop::Channel> NotificationDesktop::GetNotificationChannel(
    const std::string& channelId) const {
    // The caller gets a copy, so changing it does not alter the registered channel.
    const auto it = channels_.find(channelId);
    if (it == channels_.end()) return std::nullopt;
    return it->second;
}

std::vector<NotificationDesktop::Channel> NotificationDesktop::GetNotificationChannels() const {
    std::vector<Channel> out;
    out.reserve(channels_.size());
    for (const auto& [id, channel] : channels_) out.push_back(channel);
    return out;
}

void NotificationDesktop::DeleteNotificationChannel(const std::string& channelId) {
    LogUtil::Log("DeleteNotificationChannel,channelId = " + channelId);
    if (channels_.erase(channelId) == 0) return;
    // Plans of the channel go with it, delivered or not, and their popups are closed first because
    // the handle is lost with the plan. erase returns the next iterator, so only the kept entries
    // step on.
    for (auto it = plans_.begin(); it != plans_.end();) {
        if (it->second.channel != channelId) {
            ++it;
            continue;
        }
        closePopup(it->second);
        it = plans_.erase(it);
    }
}

bool NotificationDesktop::UpdateScheduledNotification(std::int32_t id, const Notification& notification,
                                                      const std::string& channelId) {
    LogUtil::Log("UpdateScheduledNotification,id = " + idText(id) + ",channelId = " + channelId);
    // Marks due plans first, so one whose time has come counts as delivered and can no longer be
    // changed. The checks all come before the first assignment, so a refused update leaves the
    // plan whole.
    Deliver();
    const auto it = plans_.find(id);
    if (it == plans_.end() || it->second.delivered || channels_.count(channelId) == 0) return false;
    const std::int64_t now = now_ ? now_() : 0;
    if (notification.fireTime <= now) return false;  // as a new plan: never one that shows at once
    Planned& plan = it->second;
    plan.title = notification.title;
    plan.text = notification.text;
    plan.fireTime = notification.fireTime;
    plan.channel = channelId;
    return true;
}

void NotificationDesktop::closePopup(const Planned& plan) {
    // A handle of 0 means no popup was shown. The result of close is dropped, so callers remove
    // the plan whether or not the popup could be closed.
    if (plan.popup != 0 && options_.popups) (void)options_.popups->close(plan.popup);
}

bool NotificationDesktop::SetNotification(ENotificationType type, const std::string& title,
                                          const std::string& text, std::int64_t fireTime,
                                          std::optional<std::int64_t>) {
    // Without an isOpen_ function notifications count as switched on.
    if (isOpen_ && !isOpen_()) return false;
    const std::int32_t id = static_cast<std::int32_t>(type);
    const std::int64_t now = now_ ? now_() : 0;
    // A time already passed would show at once: such as an event's end reminder after the end.
    if (fireTime <= now) {
        LogUtil::Log("SetNotification refused, past fire time: id = " + idText(id) +
                     ",fireTime = " + std::to_string(fireTime));
        return false;
    }
    // The new plan starts with handle 0, so the old popup must be closed before its handle is
    // overwritten.
    if (auto old = plans_.find(id); old != plans_.end()) closePopup(old->second);
    plans_.insert_or_assign(id, Planned{type, title, text, fireTime, false, kChannelId, 0});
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
        // Set before any attempt to show, so each plan is tried once: with no popup service, a
        // disabled channel or a failed notify it still counts as delivered and stays in the table
        // until cancelled or replaced.
        plan.delivered = true;
        LogUtil::Log("OnNotificationReceived,data.Id = " + idText(id) + ",data.Channel = " + plan.channel);
        if (!options_.popups) continue;
        const auto channel = channels_.find(plan.channel);
        if (channel == channels_.end() || !channel->second.enabled) continue;
        if (const std::optional<std::uint32_t> shown =
                options_.popups->notify(options_.appName, 0, plan.title, plan.text)) {
            plan.popup = *shown;
            // The flag holds the warning back to one per run of failures; a popup that succeeds
            // arms it again.
            toldNoService_ = false;
        } else if (!toldNoService_) {
            toldNoService_ = true;
            LogUtil::LogWarning("desktop notifications are not shown (" + options_.popups->error() +
                                "); they are kept in the list");
        }
    }
}

void NotificationDesktop::CancelDisplayedNotification(std::int32_t id) {
    LogUtil::Log("CancelDisplayedNotification,id = " + idText(id));
    Deliver();
    // A plan still waiting for its time is left alone; only a delivered one is removed.
    if (auto it = plans_.find(id); it != plans_.end() && it->second.delivered) {
        closePopup(it->second);
        plans_.erase(it);
    }
}

void NotificationDesktop::CancelNotification(std::int32_t id) {
    LogUtil::Log("CancelNotification,id = " + idText(id));
    // Needs no Deliver first, because the plan goes in either state.
    if (auto it = plans_.find(id); it != plans_.end()) {
        closePopup(it->second);
        plans_.erase(it);
    }
}

void NotificationDesktop::CancelScheduledNotification(std::int32_t id) {
    LogUtil::Log("CancelScheduledNotification,id = " + idText(id));
    Deliver();
    // Deliver has just run, so a plan already due has been shown and stays. What is erased here
    // was never delivered and has no popup to close.
    if (auto it = plans_.find(id); it != plans_.end() && !it->second.delivered) plans_.erase(it);
}

void NotificationDesktop::CancelAllDisplayedNotifications() {
    LogUtil::Log("CancelAllDisplayedNotifications!!!");
    Deliver();
    // The predicate closes each popup just before its entry is erased, while the handle can still
    // be read.
    std::erase_if(plans_, [this](const auto& e) {
        if (e.second.delivered) closePopup(e.second);
        return e.second.delivered;
    });
}

void NotificationDesktop::CancelAllNotifications() {
    LogUtil::Log("CancelAllNotifications!!!");
    // Due plans that Deliver has not yet seen are dropped without being shown. The popups are
    // closed before clear, which discards their handles.
    for (auto& [id, plan] : plans_) closePopup(plan);
    plans_.clear();
}

void NotificationDesktop::CancelAllScheduledNotifications() {
    LogUtil::Log("CancelAllScheduledNotifications!!!");
    Deliver();
    // What came due by now was delivered a line earlier, so only plans with a future fire time are
    // removed.
    std::erase_if(plans_, [](const auto& e) { return !e.second.delivered; });
}

}  // namespace m3
