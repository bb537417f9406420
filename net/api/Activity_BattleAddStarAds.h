#pragma once

// Activity_BattleAddStarAds: the extra-stars advert's record in the event list (event 7).

#include "net/api/ActivityInfo.h"
#include "net/api/AdsLevelRows.h"

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

namespace m3 {

class Activity_BattleAddStarAds : public ActivityInfoRecord<Activity_BattleAddStarAds>, public AdsLevelRows {
public:
    Activity_BattleAddStarAds() { event_id = EventId(EActivityType::BattleAddStarAds); }
    std::int32_t gift_ad_count = 5;  // every this many extra-stars adverts earn an award

    static auto OwnMembers() {
        using C = Activity_BattleAddStarAds;
        return std::tuple_cat(std::tuple{jsonMember("gift_ad_count", &C::gift_ad_count)}, RowMembers<C>());
    }
};

}  // namespace m3
