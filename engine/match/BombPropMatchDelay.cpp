#include "engine/match/BombPropMatchDelay.h"

#include "engine/match/MatchControl.h"

namespace m3 {

BombPropMatchDelay::BombPropMatchDelay(std::int32_t column, std::int32_t row, float timeSet,
                                       MatchUUIDCreator& uuidCreator)
    : MatchEffectDelay(column, row, timeSet, DelayMatchTypeEnum::DelayMatch_BombProp, uuidCreator) {
    matchInfo.matchType = MatchTypeEnum::MatchType_Bomb;
}

void BombPropMatchDelay::step(MatchControl& control, float dTime) {
    control.handleBombPropDelayMatch(*this, dTime);
}

}  // namespace m3
