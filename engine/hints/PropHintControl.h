#pragma once

#include "engine/core/BaseControl.h"

#include <cstdint>

namespace m3 {

class MatchDataPool;

// PropHintControl: how many single-cell booster uses would finish the open missions. Owned by the
// director for the whole level, outside its list of per-turn controls. Without its search it
// answers 0.
class PropHintControl : public BaseControl {
public:
    explicit PropHintControl(MatchDataPool& level);

    std::int32_t findPosToCompleteMission();  // 1 to 4 uses, or 0 when not that way

protected:
    MatchDataPool& level;
};

}  // namespace m3
