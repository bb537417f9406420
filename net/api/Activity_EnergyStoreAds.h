#pragma once

// Activity_EnergyStoreAds: the energy store advert's record in the event list (event 35).

#include "net/api/ActivityInfo.h"

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

namespace m3 {

class Activity_EnergyStoreAds : public ActivityInfoRecord<Activity_EnergyStoreAds> {
public:
    Activity_EnergyStoreAds() { event_id = EventId(EActivityType::EnergyStoreAds); }
    float paid_free = 0.0F;
    float total_paid = 0.0F;           // not read
    std::int32_t energy_interval = 0;  // seconds; above 0 replaces the energy store's cool time

    static auto OwnMembers() {
        using C = Activity_EnergyStoreAds;
        return std::tuple{jsonMember("paid_free", &C::paid_free), jsonMember("total_paid", &C::total_paid),
                          jsonMember("energy_interval", &C::energy_interval)};
    }
};

}  // namespace m3
