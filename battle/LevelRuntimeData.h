#pragma once

#include "engine/blocks/MyElement.h"
#include "engine/board/OrderedMap.h"
#include "engine/core/RecordMission.h"

#include <cstdint>
#include <string>

namespace m3 {

// LevelRuntimeData: a level's text with what the engine's scans read from it ahead of play.
struct LevelRuntimeData {
    std::string LevelJsonStr;
    OrderedMap<MyElement, std::int32_t> ElementDatas;        // element kinds, as the engine scan reports them
    OrderedMap<MissionTypeEnum, std::int32_t> MissionDatas;  // the level's targets and their counts
    bool ExistBlackChocolate = false;                        // ElementDatas holds Ele_Chocolate
    bool ExistWhiteChocolate = false;                        // ElementDatas holds Ele_WhiteChoc
};

}  // namespace m3
