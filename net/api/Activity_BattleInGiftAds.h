#pragma once

// Activity_BattleInGiftAds: the in-level gift advert's record in the event list (event 12): its
// weighted awards and the chance to offer one by moves used.

#include "net/api/ActivityInfo.h"
#include "net/api/AdsLevelRows.h"

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

namespace m3 {

struct BattleInGiftAdsProbability {
    std::int32_t step = 0;     // moves used from which the entry applies
    float probability = 0.0F;  // 0 to 1, a chance per ask
    static auto JsonMembers() {
        using C = BattleInGiftAdsProbability;
        return std::tuple{jsonMember("step", &C::step), jsonMember("probability", &C::probability)};
    }
};

struct BattleInGiftAdsWeight {
    std::string reward;  // award text
    float weight = 0.0F;
    static auto JsonMembers() {
        using C = BattleInGiftAdsWeight;
        return std::tuple{jsonMember("reward", &C::reward), jsonMember("weight", &C::weight)};
    }
};

class Activity_BattleInGiftAds : public ActivityInfoRecord<Activity_BattleInGiftAds>, public AdsLevelRows {
public:
    Activity_BattleInGiftAds() { event_id = EventId(EActivityType::BattleInGiftAd); }
    std::string reward;                                // "award:weight" items joined by ","
    std::vector<BattleInGiftAdsWeight> reward_weight;  // usually absent; built from reward by its user
    std::vector<BattleInGiftAdsProbability> config;

    static auto OwnMembers() {
        using C = Activity_BattleInGiftAds;
        return std::tuple_cat(
            std::tuple{jsonMember("reward", &C::reward), jsonMember("reward_weight", &C::reward_weight),
                       jsonMember("config", &C::config)},
            RowMembers<C>());
    }
};

}  // namespace m3
