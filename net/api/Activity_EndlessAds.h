#pragma once

// Activity_EndlessAds: the city's advert ladder in the event list (event 48): shown while the
// local paid total is below paid_free.

#include "net/api/ActivityInfo.h"
#include "net/api/EndlessTreasureData.h"

#include <tuple>
#include <vector>

namespace m3 {

class Activity_EndlessAds : public ActivityInfoRecord<Activity_EndlessAds> {
public:
    Activity_EndlessAds() { event_id = EventId(EActivityType::EndlessAds); }
    float paid_free = 0.0F;
    std::vector<EndlessTreasureData> config;

    static auto OwnMembers() {
        using C = Activity_EndlessAds;
        return std::tuple{jsonMember("paid_free", &C::paid_free), jsonMember("config", &C::config)};
    }
};

}  // namespace m3
