#pragma once

// LevelDetailData: what opens the level start screen. The opener fills it; the page keeps it while
// it is open.

#include "battle/EnterBattleData.h"

#include <cstdint>
#include <string>
#include <vector>

namespace m3 {

struct LevelDetailData {
    std::int32_t LevelId = 0;                    // for endless mode: the id of the endless level record
    bool IsRetry = false;                        // shown after a failed or abandoned attempt, over the battle
    std::vector<std::string> InitSelectedProps;  // booster ids to preselect
    ELevelType LevelType = ELevelType::Normal;
    std::int32_t OffsetStep = 0;  // extra moves passed on to the battle
    std::string FromPage;         // the page that asked for the retry, or empty
};

}  // namespace m3
