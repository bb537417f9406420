/*
 * Plain data: the constructor fixes the event id, and the two member tables tie the item list and
 * the order list to their JSON keys.
 */
#pragma once

// Activity_ChristmasGift: the holiday gift (event 32), read and kept with the list; nothing acts
// on it.

#include "net/api/ActivityInfo.h"

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

namespace m3 {

struct ChristmasGiftActivityItemData {
    std::string product_id;
    std::string award;
    std::int32_t state = 0;
    float price = 0.0F;

    static auto JsonMembers() {
        using C = ChristmasGiftActivityItemData;
        return std::tuple{jsonMember("product_id", &C::product_id), jsonMember("award", &C::award),
                          jsonMember("state", &C::state), jsonMember("price", &C::price)};
    }
};

class Activity_ChristmasGift : public ActivityInfoRecord<Activity_ChristmasGift> {
public:
    Activity_ChristmasGift() { event_id = EventId(EActivityType::ChristmasGift); }
    std::vector<ChristmasGiftActivityItemData> treasure_gift_items;
    std::vector<std::string> treasure_order;

    // Names just the fields declared in this class; event_id is set by the constructor and is not
    // listed here. A new field needs its own entry in this tuple, since the table is written by
    // hand.
    static auto OwnMembers() {
        using C = Activity_ChristmasGift;
        return std::tuple{jsonMember("treasure_gift_items", &C::treasure_gift_items),
                          jsonMember("treasure_order", &C::treasure_order)};
    }
};

}  // namespace m3
