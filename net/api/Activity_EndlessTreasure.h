#pragma once

// Activity_EndlessTreasure: the endless offer's record in the event list (event 37): its steps in the
// order they are bought.

#include "net/api/ActivityInfo.h"
#include "net/api/EndlessTreasureData.h"

#include <tuple>
#include <vector>

namespace m3 {

class Activity_EndlessTreasure : public ActivityInfoRecord<Activity_EndlessTreasure> {
public:
    Activity_EndlessTreasure() { event_id = EventId(EActivityType::EndlessTreasure); }
    std::vector<EndlessTreasureData> config;

    static auto OwnMembers() {
        using C = Activity_EndlessTreasure;
        return std::tuple{jsonMember("config", &C::config)};
    }
};

}  // namespace m3
