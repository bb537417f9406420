#pragma once

// Activity_InterstitialAds: the interstitial advert's record in the event list (event 15).

#include "net/api/ActivityInfo.h"
#include "net/api/AdsLevelRows.h"

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

namespace m3 {

class Activity_InterstitialAds : public ActivityInfoRecord<Activity_InterstitialAds>, public AdsLevelRows {
public:
    Activity_InterstitialAds() { event_id = EventId(EActivityType::InterstitialAds); }

    static auto OwnMembers() {
        using C = Activity_InterstitialAds;
        return RowMembers<C>();
    }
};

}  // namespace m3
