#pragma once

// Activity_RebornGift: the revive pack's record in the event list (event 4). The step on
// offer picks the store item; a purchase raises it.

#include "net/api/ActivityInfo.h"

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

namespace m3 {

class Activity_RebornGift : public ActivityInfoRecord<Activity_RebornGift> {
public:
    Activity_RebornGift() { event_id = EventId(EActivityType::RebornGift); }
    std::int32_t cd = 0;                    // not read
    std::int32_t cur_charge_level = 0;      // 1 and 2 sell the items of type "activity_4_1", "activity_4_2"
    std::int32_t level_down_cd = 0;         // not read
    std::int32_t level_down_left_time = 0;  // not read
    float paid_free = 0.0F;                 // not read
    std::int32_t energy_interval = 0;       // not read
    float discount = 0.0F;                  // percentage off

    static auto OwnMembers() {
        using C = Activity_RebornGift;
        return std::tuple{jsonMember("cd", &C::cd),
                          jsonMember("cur_charge_level", &C::cur_charge_level),
                          jsonMember("level_down_cd", &C::level_down_cd),
                          jsonMember("level_down_left_time", &C::level_down_left_time),
                          jsonMember("paid_free", &C::paid_free),
                          jsonMember("energy_interval", &C::energy_interval),
                          jsonMember("discount", &C::discount)};
    }
};

}  // namespace m3
