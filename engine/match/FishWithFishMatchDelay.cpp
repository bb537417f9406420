#include "engine/match/FishWithFishMatchDelay.h"

#include "engine/core/MatchConfig.h"
#include "engine/core/MatchUUIDCreator.h"
#include "engine/match/MatchControl.h"

namespace m3 {

FishWithFishMatchDelay::FishWithFishMatchDelay(Pieces* fishPiecesA_, Pieces* fishPiecesB_,
                                               std::int32_t column, std::int32_t row,
                                               const MatchConfig& config, MatchUUIDCreator& uuidCreator)
    : MatchEffectDelay(column, row, config.Cof_FishWithFishWaitTime_1,
                       DelayMatchTypeEnum::DelayMatch_FishWithFish, uuidCreator),
      fishPiecesA(fishPiecesA_),
      fishPiecesB(fishPiecesB_) {}

void FishWithFishMatchDelay::step(MatchControl& control, float dTime) {
    control.handleFishWithFishDelayMatch(*this, dTime);
}

}  // namespace m3
