#pragma once

// Activity_NoobLimitPack: the novice limited pack's record in the event list (event 33).

#include "net/api/ActivityInfo.h"
#include "net/api/NoobLimitPackConfig.h"

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

namespace m3 {

class Activity_NoobLimitPack : public ActivityInfoRecord<Activity_NoobLimitPack> {
public:
    Activity_NoobLimitPack() { event_id = EventId(EActivityType::NoobLimitPack); }
    NoobLimitPackConfig config;

    static auto OwnMembers() {
        using C = Activity_NoobLimitPack;
        return std::tuple{jsonMember("config", &C::config)};
    }
};

}  // namespace m3
