#include "engine/match/VerticalMatchDelay.h"

#include "engine/core/MatchConfig.h"
#include "engine/core/MatchUUIDCreator.h"

namespace m3 {

VerticalMatchDelay::VerticalMatchDelay(std::int32_t column, std::int32_t row, const MatchConfig& config,
                                       MatchUUIDCreator& uuidCreator)
    : MatchEffectDelay(column, row, config.Cof_VerticalMatchWaitTime_1,
                       DelayMatchTypeEnum::DelayMatch_Vertical, uuidCreator),
      GapTimeEachSpread(config.Cof_VerticalMatchGapTime) {
    matchInfo.matchType = MatchTypeEnum::MatchType_Vertical;
    matchInfoBottom = matchInfo;
    TopUUID = uuidCreator.getUUID();
    BottomUUID = uuidCreator.getUUID();
}

void VerticalMatchDelay::setEliminateMatchID(std::uint64_t id) {
    matchInfo.matchUUID = id;
    matchInfoBottom.matchUUID = id;
}

}  // namespace m3
