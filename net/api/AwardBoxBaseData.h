#pragma once

// AwardBoxBaseData: the award of one step of an event's ladder: its kind and its award string
// (items joined by "+").

#include <string>

namespace m3 {

struct AwardBoxBaseData {
    std::string award_type;
    std::string award;
};

}  // namespace m3
