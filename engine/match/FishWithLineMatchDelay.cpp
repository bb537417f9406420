#include "engine/match/FishWithLineMatchDelay.h"

#include "engine/core/MatchConfig.h"
#include "engine/core/MatchUUIDCreator.h"
#include "engine/match/MatchControl.h"

namespace m3 {

FishWithLineMatchDelay::FishWithLineMatchDelay(Pieces* fishPieces_, Pieces* linePieces_, std::int32_t column,
                                               std::int32_t row, const MatchConfig& config,
                                               MatchUUIDCreator& uuidCreator)
    : MatchEffectDelay(column, row, config.Cof_FishWithLineWaitTime_1,
                       DelayMatchTypeEnum::DelayMatch_FishWithLine, uuidCreator),
      fishPieces(fishPieces_),
      linePieces(linePieces_) {}

void FishWithLineMatchDelay::step(MatchControl& control, float dTime) {
    control.handleFishWithLineDelayMatch(*this, dTime);
}

}  // namespace m3
