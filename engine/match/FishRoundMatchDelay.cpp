#include "engine/match/FishRoundMatchDelay.h"

#include "engine/core/MatchConfig.h"
#include "engine/match/MatchControl.h"

namespace m3 {

FishRoundMatchDelay::FishRoundMatchDelay(std::int32_t column, std::int32_t row, m3::FishMixType fishMixType,
                                         const MatchConfig& config, MatchUUIDCreator& uuidCreator)
    : MatchEffectDelay(column, row, config.Cof_FishRoundWaitTime, DelayMatchTypeEnum::DelayMatch_FishRound,
                       uuidCreator),
      FishMixType(fishMixType) {
    matchInfo.matchType = MatchTypeEnum::MatchType_FishRound;
}

void FishRoundMatchDelay::step(MatchControl& control, float dTime) {
    control.handleFishRoundDelayMatch(*this, dTime);
}

}  // namespace m3
