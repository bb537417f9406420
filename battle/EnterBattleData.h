#pragma once

#include "data/ELevelType.h"

#include <cstdint>
#include <string>
#include <vector>

namespace m3 {

// EnterBattleData: what a battle is started with. The level start page fills every field; the
// other builders set the level id only.
struct EnterBattleData {
    std::int32_t LevelId = 0;
    ELevelType LevelType = ELevelType::Normal;
    std::vector<std::string> PreLevelProps;  // item ids of the boosters taken into the level
    std::int32_t OffsetStep = 0;             // moves added at the start; 0 = none

    // Empty unless logging is on; the boosters are not listed.
    std::string ToString() const;
};

}  // namespace m3
