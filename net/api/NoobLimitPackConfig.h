#pragma once

// NoobLimitPackConfig: the novice pack's store item as the event list names it. The rules read
// only its name and discount.

#include "core/json/JsonMember.h"

#include <cstdint>
#include <string>
#include <tuple>

namespace m3 {

struct NoobLimitPackConfig {
    std::int32_t id = 0;
    float price = 0.0F;
    std::string gp_identifier, as_identifier, ap_identifier;  // product ids per store
    float discount = 0.0F;                                    // percentage off
    std::string name;                                         // the store item's name

    static auto JsonMembers() {
        using C = NoobLimitPackConfig;
        return std::tuple{jsonMember("id", &C::id),
                          jsonMember("price", &C::price),
                          jsonMember("gp_identifier", &C::gp_identifier),
                          jsonMember("as_identifier", &C::as_identifier),
                          jsonMember("ap_identifier", &C::ap_identifier),
                          jsonMember("discount", &C::discount),
                          jsonMember("name", &C::name)};
    }
};

}  // namespace m3
