#pragma once

// Activity_DailyLimitPack: the daily limited packs' record in the event list (event 49): how long
// the packs stay on sale after the player first got the cycle, and the packs by level in the
// order the server gave them.

#include "net/api/ActivityDetailInfo.h"
#include "net/api/ActivityInfo.h"

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

namespace m3 {

struct DailyLimitPackConfigItem {
    float discount = 0.0F;  // percentage off
    float price = 0.0F;
    std::string name;       // the store item's name
    std::string old_price;  // the struck-through price text
    static auto JsonMembers() {
        using C = DailyLimitPackConfigItem;
        return std::tuple{jsonMember("discount", &C::discount), jsonMember("price", &C::price),
                          jsonMember("name", &C::name), jsonMember("old_price", &C::old_price)};
    }
};

struct DailyLimitPackConfig {
    std::int32_t duration_time = 0;                   // seconds
    OrderedJsonMap<DailyLimitPackConfigItem> levels;  // key: the pack's level as whole-number text
    static auto JsonMembers() {
        using C = DailyLimitPackConfig;
        return std::tuple{jsonMember("duration_time", &C::duration_time), jsonMember("levels", &C::levels)};
    }
};

class Activity_DailyLimitPack : public ActivityInfoRecord<Activity_DailyLimitPack> {
public:
    Activity_DailyLimitPack() { event_id = EventId(EActivityType::DailyLimitPack); }
    DailyLimitPackConfig config;

    static auto OwnMembers() {
        using C = Activity_DailyLimitPack;
        return std::tuple{jsonMember("config", &C::config)};
    }
};

}  // namespace m3
