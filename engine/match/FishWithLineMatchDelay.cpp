#include "engine/match/FishWithLineMatchDelay.h"

#include "engine/core/MatchConfig.h"
#include "engine/core/MatchUUIDCreator.h"

namespace m3 {

FishWithLineMatchDelay::FishWithLineMatchDelay(Pieces* fishPieces_, Pieces* linePieces_, std::int32_t column,
                                               std::int32_t row, const MatchConfig& config,
                                               MatchUUIDCreator& uuidCreator)
    : MatchEffectDelay(column, row, config.Cof_FishWithLineWaitTime_1,
                       DelayMatchTypeEnum::DelayMatch_FishWithLine, uuidCreator),
      fishPieces(fishPieces_),
      linePieces(linePieces_) {}

}  // namespace m3
