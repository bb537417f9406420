#pragma once

// Activity_RebornAds: the revive advert's record in the event list (event 5).

#include "net/api/ActivityInfo.h"
#include "net/api/AdsLevelRows.h"

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

namespace m3 {

class Activity_RebornAds : public ActivityInfoRecord<Activity_RebornAds>, public AdsLevelRows {
public:
    Activity_RebornAds() { event_id = EventId(EActivityType::RebornAds); }
    std::int32_t auto_close_dur = 0;   // not read
    std::int32_t max_watch_count = 0;  // not read
    bool gold_enough_free = false;     // no revive advert for a player who can pay the gold revive

    static auto OwnMembers() {
        using C = Activity_RebornAds;
        return std::tuple_cat(std::tuple{jsonMember("auto_close_dur", &C::auto_close_dur),
                                         jsonMember("max_watch_count", &C::max_watch_count),
                                         jsonMember("gold_enough_free", &C::gold_enough_free)},
                              RowMembers<C>());
    }
};

}  // namespace m3
