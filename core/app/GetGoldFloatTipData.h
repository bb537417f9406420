#pragma once

// GetGoldFloatTipData: the payload of "GET_GOLD_FLOAT_TIP": the page that should show a gold-gained
// float, where (world position) and how much.

#include "platform/base/Math.h"

#include <cstdint>
#include <string>

namespace m3 {

struct GetGoldFloatTipData {
    std::string Tag;  // the page that shows the tip
    plat::Vec3 Pos;
    std::int32_t Count = 0;
};

}  // namespace m3
