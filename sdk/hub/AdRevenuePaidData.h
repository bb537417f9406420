#pragma once

// AdRevenuePaidData: one paid advert impression, copied by value to every tracker.

#include <string>

namespace m3 {

struct AdRevenuePaidData {
    std::string AdPlatform;
    std::string NetworkName;
    std::string AdUnitIdentifier;
    std::string AdFormat;
    double Revenue = 0.0;
    std::string Placement;
    std::string Currency;
};

}  // namespace m3
