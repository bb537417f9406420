#pragma once

// Activity_PreBattleAds: the pre-level advert's record in the event list (event 6).

#include "net/api/ActivityInfo.h"
#include "net/api/AdsLevelRows.h"

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

namespace m3 {

class Activity_PreBattleAds : public ActivityInfoRecord<Activity_PreBattleAds>, public AdsLevelRows {
public:
    Activity_PreBattleAds() { event_id = EventId(EActivityType::PreBattleAds); }

    static auto OwnMembers() {
        using C = Activity_PreBattleAds;
        return RowMembers<C>();
    }
};

}  // namespace m3
