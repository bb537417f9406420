#pragma once

// NotificationManager: plans the local notifications each time the game loses focus (never from
// the start scene): return reminders 3 to 7 and 30 days on, and the weekly and monthly events at
// the moments they open or end, computed on server time in the device's local calendar. Each
// notification's title is the application's name and its text the current language's text of
// its key. An offset of 0 or less is not planned: that moment has passed. Log-out cancels all.

#include "device/NotificationBase.h"

#include "core/app/SingletonBehaviour.h"

#include "platform/time/ClockSource.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>

namespace m3 {

class NotificationManager : public SingletonBehaviour<NotificationManager> {
public:
    using LocalDate = std::chrono::local_seconds;

    // Where time and state come from; set before the first plan. serverNow: Unix seconds.
    void Configure(const plat::ClockSource& clock, std::function<std::int64_t()> serverNow,
                   std::unique_ptr<NotificationBase> service);
    // The start time (Unix seconds) of the team-collection event the server holds, or none.
    void SetTeamCollectionStart(std::function<std::optional<std::int64_t>()> start) {
        teamCollectionStart_ = std::move(start);
    }
    void SetRandomSeed(std::uint32_t seed) { random_.seed(seed); }

    NotificationBase* Notification() const { return notification_.get(); }
    int TeamCollectActivityOpenDayOfWeek = 0;  // Sunday 0 .. Saturday 6

    void HandleOnLoseFocus();
    void Logout();

    // ---- Time operations, on server time in the device's local calendar ----
    LocalDate TimeStampToDateTime(std::int64_t timestamp, bool isMilliseconds) const;
    std::int32_t CalWeekDayEndTimeSeconds(int dayOfWeek, std::string_view time, bool isNext) const;
    std::int64_t GetIntervalDayTime(std::int64_t start, int days, std::string_view time) const;
    LocalDate FirstDayOfNextMonth() const;
    LocalDate LastDayOfMonth() const;
    std::int32_t CalMonthDayEndTimeSeconds(LocalDate date, std::string_view time) const;
    // Seconds into a day of "HH:MM:SS"; none when it does not read.
    static std::optional<std::int32_t> ParseTimeOfDay(std::string_view time);

    static constexpr double kDeliverPeriod = 1.0;  // seconds of real time between looks at due plans

protected:
    void awake() override;
    void update() override;
    void onDestroy() override;

private:
    LocalDate LocalNow() const;
    void Plan(ENotificationType type, std::string_view key, std::int64_t offsetSeconds);
    void PlanInDays(ENotificationType type, std::string_view key, int days);

    const plat::ClockSource* clock_ = nullptr;
    std::function<std::int64_t()> serverNow_;
    std::function<std::optional<std::int64_t>()> teamCollectionStart_;
    std::unique_ptr<NotificationBase> notification_;
    std::mt19937 random_{0x5EED};
    bool subscribed_ = false;
    double nextDeliver_ = 0.0;
};

}  // namespace m3
