#pragma once

// EndlessTreasureData: one step of the endless offer or of the advert ladder: its store item
// (none for a free step), up to three award texts and the award boxes built from them once.

#include "net/api/AwardBoxBaseData.h"

#include "core/json/JsonMember.h"

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

namespace m3 {

struct EndlessTreasureData {
    std::string iap_name;
    std::string award_type;  // display type of the first box
    std::string award1, award2, award3;
    std::vector<AwardBoxBaseData> awards = {};  // built on first use
    std::int32_t Index = 0;                     // the step's place, set by the ladder that applies it

    // The step's boxes: award1 with award_type, then award2 and award3 without; built once.
    const std::vector<AwardBoxBaseData>& ClientAward();

    static auto JsonMembers() {
        using C = EndlessTreasureData;
        return std::tuple{jsonMember("iap_name", &C::iap_name), jsonMember("award_type", &C::award_type),
                          jsonMember("award1", &C::award1),     jsonMember("award2", &C::award2),
                          jsonMember("award3", &C::award3),     jsonMember("Index", &C::Index)};
    }
};

}  // namespace m3
