#pragma once

// GeneralAwardData: what the general award page ("Page_AwardGeneral") is opened with.

#include "data/UserData.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace m3 {

struct GeneralAwardData {
    std::vector<Award> Awards;
    std::int32_t ShowType = 0;  // 1: the awards appear in place
    bool IsFlyInPageCity = false;
    std::function<void()> HandleOnCloseAction;  // may be empty
};

}  // namespace m3
