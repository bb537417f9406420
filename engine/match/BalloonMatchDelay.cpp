#include "engine/match/BalloonMatchDelay.h"

#include "engine/match/MatchControl.h"

namespace m3 {

BalloonMatchDelay::BalloonMatchDelay(std::int32_t column, std::int32_t row, float posX_, float posY_,
                                     float timeSet, MatchUUIDCreator& uuidCreator)
    : MatchEffectDelay(column, row, timeSet, DelayMatchTypeEnum::DelayMatch_BalloonBomb, uuidCreator),
      posX(posX_),
      posY(posY_) {
    matchInfo.matchType = MatchTypeEnum::MatchType_Balloon;
}

void BalloonMatchDelay::step(MatchControl& control, float dTime) {
    control.handleBalloonMatchDelayMatch(*this, dTime);
}

}  // namespace m3
