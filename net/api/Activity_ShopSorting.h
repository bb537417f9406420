#pragma once

// Activity_ShopSorting: the gold store's ordering in the event list (event 43), also the layout
// of the built-in fallback ordering: lists of store item names by key, where the free-gift row
// goes, tags by name, and which names are gold rows and which package rows.

#include "net/api/ActivityInfo.h"

#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace m3 {

struct ActivityShopSortingConfig_FreeGift {
    std::vector<std::string> enable_after;
    std::vector<std::string> disable_after;  // the row goes after the first of these the list holds
    static auto JsonMembers() {
        using C = ActivityShopSortingConfig_FreeGift;
        return std::tuple{jsonMember("enable_after", &C::enable_after),
                          jsonMember("disable_after", &C::disable_after)};
    }
};

struct ActivityShopSortingConfig {
    std::map<std::string, std::vector<std::string>> shop_list;  // "default", "purchase_more_0.99"
    ActivityShopSortingConfig_FreeGift free_gift;
    std::map<std::string, std::string> tag;
    std::vector<std::string> coin;
    std::vector<std::string> gift;
    static auto JsonMembers() {
        using C = ActivityShopSortingConfig;
        return std::tuple{jsonMember("shop_list", &C::shop_list), jsonMember("free_gift", &C::free_gift),
                          jsonMember("tag", &C::tag), jsonMember("coin", &C::coin),
                          jsonMember("gift", &C::gift)};
    }
};

class Activity_ShopSorting : public ActivityInfoRecord<Activity_ShopSorting> {
public:
    Activity_ShopSorting() { event_id = EventId(EActivityType::ShopSorting); }
    ActivityShopSortingConfig config;

    static auto OwnMembers() { return std::tuple{jsonMember("config", &Activity_ShopSorting::config)}; }
};

}  // namespace m3
