#pragma once

// LocalNotificationScheduler: where the events' reminders go (the device's local notifications
// implement it): an id, a title, a text and the moment it fires. CalWeekDayEndTimeSeconds gives
// the seconds from a server time to a weekday and clock time of the same week (weeks run from
// Sunday) in a given zone; negative once that moment has passed.

#include <cstdint>
#include <string>

namespace m3 {

class LocalNotificationScheduler {
public:
    virtual ~LocalNotificationScheduler() = default;
    // fireTime: server Unix seconds.
    virtual void Schedule(std::int32_t id, const std::string& title, const std::string& text,
                          std::int64_t fireTime) = 0;
};

// weekDay 0 (Sunday) to 6 (Saturday); clock "HH:MM:SS"; zoneOffsetSeconds east of UTC. A clock
// text that does not read gives 0 seconds into the day.
std::int64_t CalWeekDayEndTimeSeconds(std::int64_t serverNow, std::int64_t zoneOffsetSeconds,
                                      std::int32_t weekDay, const std::string& clock);

}  // namespace m3
