#include "engine/match/HorizontalMatchDelay.h"

#include "engine/core/MatchConfig.h"
#include "engine/core/MatchUUIDCreator.h"

namespace m3 {

HorizontalMatchDelay::HorizontalMatchDelay(std::int32_t column, std::int32_t row, const MatchConfig& config,
                                           MatchUUIDCreator& uuidCreator)
    : MatchEffectDelay(column, row, config.Cof_HorizontalMatchWaitTime_1,
                       DelayMatchTypeEnum::DelayMatch_Horizontal, uuidCreator),
      GapTimeEachSpread(config.Cof_HorizontalMatchGapTime) {
    matchInfo.matchType = MatchTypeEnum::MatchType_Horizontal;
    matchInfoRight = matchInfo;
    LeftUUID = uuidCreator.getUUID();
    RightUUID = uuidCreator.getUUID();
}

void HorizontalMatchDelay::setEliminateMatchID(std::uint64_t id) {
    matchInfo.matchUUID = id;
    matchInfoRight.matchUUID = id;
}

}  // namespace m3
