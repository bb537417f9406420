#pragma once

#include "engine/core/CoordinateInt.h"
#include "engine/match/MatchEffectDelay.h"

#include <cstdint>
#include <vector>

namespace m3 {

class MatchUUIDCreator;

// DrillMatchDelay: one drill boring through the board from its main part's cell. The drill
// control keeps and advances it (the match control never queues it): the first step hits the
// drill's two cells and the next one, every later step one more cell, holding refill off each
// bored cell until the strike releases them at the zone's edge.
class DrillMatchDelay : public MatchEffectDelay {
public:
    // MatchType_Drill; moveDirection is the drill's cell step.
    DrillMatchDelay(std::int32_t column, std::int32_t row, CoordinateInt moveDirection, float timeSet,
                    MatchUUIDCreator& uuidCreator);

    CoordinateInt MoveDirection;              // the drill's cell step
    std::int32_t MatchProcessTag = 0;         // 0 boring, 1 releasing
    std::int32_t MatchTimes = 0;              // cells bored beyond the first step's
    std::vector<CoordinateInt> lockDropList;  // cells whose refill it holds
};

}  // namespace m3
