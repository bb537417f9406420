/*
 * A flat record of counts, limits and award texts for the gold and energy adverts and the gift
 * package. The constructor fixes the event id and OwnMembers ties each field to the JSON key of
 * the same name.
 */
#pragma once

// Activity_FreeGift: the gold store's free-gift adverts in the event list (event 2). Only the
// level gate is read by the rules; the advert award's reply overwrites the counts.

#include "net/api/ActivityInfo.h"

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

namespace m3 {

class Activity_FreeGift : public ActivityInfoRecord<Activity_FreeGift> {
public:
    Activity_FreeGift() { event_id = EventId(EActivityType::FreeGift); }
    // Count and limit are stored side by side and nothing here ties them together, so a count
    // above its limit is kept as it is.
    std::int32_t count_video_gold = 0;
    std::int32_t limit_video_gold = 0;
    std::int32_t count_video_energy = 0;
    std::int32_t gift_package_received = 0;
    std::int32_t limit_gift_package = 0;
    std::string gift_package_content;
    std::int64_t time_to_next_reset = 0;
    std::int32_t cd_video_energy = 0;
    std::string award_video_get_energy;
    std::string award_video_get_gold;

    // The key texts must match the JSON exactly, so renaming a field must leave its quoted key
    // alone. event_id is set in the constructor and is not part of this table.
    static auto OwnMembers() {
        using C = Activity_FreeGift;
        return std::tuple{jsonMember("count_video_gold", &C::count_video_gold),
                          jsonMember("limit_video_gold", &C::limit_video_gold),
                          jsonMember("count_video_energy", &C::count_video_energy),
                          jsonMember("gift_package_received", &C::gift_package_received),
                          jsonMember("limit_gift_package", &C::limit_gift_package),
                          jsonMember("gift_package_content", &C::gift_package_content),
                          jsonMember("time_to_next_reset", &C::time_to_next_reset),
                          jsonMember("cd_video_energy", &C::cd_video_energy),
                          jsonMember("award_video_get_energy", &C::award_video_get_energy),
                          jsonMember("award_video_get_gold", &C::award_video_get_gold)};
    }
};

}  // namespace m3
