#pragma once

#include <cstdint>

namespace m3 {

// RandomAddBearConfig: one order to place bears under ice at random cells: how many of which
// level, and whether they lie rotated. The bear control builds them from the level's
// "randomBear" pairs and the bear entries of "multiCBRandomEle".
struct RandomAddBearConfig {
    RandomAddBearConfig(std::int32_t level_, std::int32_t count_, std::int32_t rotate_)
        : level(level_), count(count_), rotate(rotate_) {}

    std::int32_t level;   // bear level: it covers level columns by 2 x level rows
    std::int32_t count;   // bears to place
    std::int32_t rotate;  // rotation as the level file gives it ("randomBear" pairs; 2 for sections)
};

}  // namespace m3
