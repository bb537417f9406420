#pragma once

// Activity_Wheel: the advert wheel's record in the event list (event 36): one spin setting per
// spin of the day, in order.

#include "net/api/ActivityInfo.h"

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

namespace m3 {

struct SpinConfig {
    std::string count_range;  // not read
    std::string award;        // the slots' award texts joined by "&"
    std::string weight;       // the slots' whole-number weights joined by "&", in slot order
    static auto JsonMembers() {
        using C = SpinConfig;
        return std::tuple{jsonMember("count_range", &C::count_range), jsonMember("award", &C::award),
                          jsonMember("weight", &C::weight)};
    }
};

class Activity_Wheel : public ActivityInfoRecord<Activity_Wheel> {
public:
    Activity_Wheel() { event_id = EventId(EActivityType::Wheel); }
    float total_paid = 0.0F;  // as the server counts it
    std::vector<SpinConfig> spin_config;
    float paid_free = 0.0F;
    std::int32_t day_max_count = 0;  // spins a day

    static auto OwnMembers() {
        using C = Activity_Wheel;
        return std::tuple{jsonMember("total_paid", &C::total_paid),
                          jsonMember("spin_config", &C::spin_config), jsonMember("paid_free", &C::paid_free),
                          jsonMember("day_max_count", &C::day_max_count)};
    }
};

}  // namespace m3
