#pragma once

// Activity_NoobLimit: the older novice offer's record in the event list (event 14); read and
// kept, taken up by nothing.

#include "net/api/ActivityInfo.h"
#include "net/api/NoobLimitPackConfig.h"

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

namespace m3 {

class Activity_NoobLimit : public ActivityInfoRecord<Activity_NoobLimit> {
public:
    Activity_NoobLimit() { event_id = EventId(EActivityType::NoobLimit); }
    NoobLimitPackConfig config;
    std::int64_t purchase_left_time = 0;

    static auto OwnMembers() {
        using C = Activity_NoobLimit;
        return std::tuple{jsonMember("config", &C::config),
                          jsonMember("purchase_left_time", &C::purchase_left_time)};
    }
};

}  // namespace m3
