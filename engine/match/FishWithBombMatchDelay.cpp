#include "engine/match/FishWithBombMatchDelay.h"

#include "engine/core/MatchConfig.h"
#include "engine/core/MatchUUIDCreator.h"
#include "engine/match/MatchControl.h"

namespace m3 {

FishWithBombMatchDelay::FishWithBombMatchDelay(Pieces* fishPieces_, Pieces* bombPieces_, std::int32_t column,
                                               std::int32_t row, const MatchConfig& config,
                                               MatchUUIDCreator& uuidCreator)
    : MatchEffectDelay(column, row, config.Cof_FishWithBombWaitTime_1,
                       DelayMatchTypeEnum::DelayMatch_FishWithBomb, uuidCreator),
      fishPieces(fishPieces_),
      bombPieces(bombPieces_) {}

void FishWithBombMatchDelay::step(MatchControl& control, float dTime) {
    control.handleFishWithBombDelayMatch(*this, dTime);
}

}  // namespace m3
