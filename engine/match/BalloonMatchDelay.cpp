#include "engine/match/BalloonMatchDelay.h"

namespace m3 {

BalloonMatchDelay::BalloonMatchDelay(std::int32_t column, std::int32_t row, float posX_, float posY_,
                                     float timeSet, MatchUUIDCreator& uuidCreator)
    : MatchEffectDelay(column, row, timeSet, DelayMatchTypeEnum::DelayMatch_BalloonBomb, uuidCreator),
      posX(posX_),
      posY(posY_) {
    matchInfo.matchType = MatchTypeEnum::MatchType_Balloon;
}

}  // namespace m3
