#pragma once

#include "engine/core/BaseControl.h"

#include <cstdint>

namespace m3 {

class MatchDataPool;
class MissionControl;

// OperateInfoStr: the auto-play chooser's recommendation: a swap from start to end, or a double
// tap on start (end (0, 0)).
struct OperateInfoStr {
    bool douleClickMatch = false;
    std::int32_t startColumn = 0;
    std::int32_t startRow = 0;
    std::int32_t endColumn = 0;
    std::int32_t endRow = 0;
};

// AutoPlayAiControl: recommends the best operation for automatic play; the director creates it
// on first use and keeps it for the level, outside its list of per-turn controls. Without its
// search it recommends the all-zero operation.
class AutoPlayAiControl : public BaseControl {
public:
    AutoPlayAiControl(MatchDataPool& level, MissionControl& missionControl);

    OperateInfoStr getCommendOperate();

protected:
    MatchDataPool& level;
    MissionControl& missionControl;
};

}  // namespace m3
