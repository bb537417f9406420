/*
 * Sets up the starting state of a drill strike, adding just the direction and the match type to
 * the base delay.
 */
#include "engine/match/DrillMatchDelay.h"

namespace m3 {

DrillMatchDelay::DrillMatchDelay(std::int32_t column, std::int32_t row, CoordinateInt moveDirection,
                                 float timeSet, MatchUUIDCreator& uuidCreator)
    : MatchEffectDelay(column, row, timeSet, DelayMatchTypeEnum::DelayMatch_Drill, uuidCreator),
      MoveDirection(moveDirection) {
    matchInfo.matchType = MatchTypeEnum::MatchType_Drill;
}

}  // namespace m3
