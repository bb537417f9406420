#pragma once

// Activity_WelcomeGift: the welcome gift's record in the event list (event 42).

#include "net/api/ActivityInfo.h"

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

namespace m3 {

struct WelcomeGiftConfig {
    std::int32_t duration = 0;  // seconds on sale from created_at
    std::string iap_name;       // the store item's name
    float discount = 0.0F;      // percentage off
    std::string old_price;
    static auto JsonMembers() {
        using C = WelcomeGiftConfig;
        return std::tuple{jsonMember("duration", &C::duration), jsonMember("iap_name", &C::iap_name),
                          jsonMember("discount", &C::discount), jsonMember("old_price", &C::old_price)};
    }
};

class Activity_WelcomeGift : public ActivityInfoRecord<Activity_WelcomeGift> {
public:
    Activity_WelcomeGift() { event_id = EventId(EActivityType::WelcomeGift); }
    std::int64_t created_at = 0;  // seconds: when the gift started for this player
    WelcomeGiftConfig config;

    static auto OwnMembers() {
        using C = Activity_WelcomeGift;
        return std::tuple{jsonMember("created_at", &C::created_at), jsonMember("config", &C::config)};
    }
};

}  // namespace m3
