#include "engine/match/BombMatchDelay.h"

#include "engine/match/MatchControl.h"

namespace m3 {

BombMatchDelay::BombMatchDelay(std::int32_t column, std::int32_t row, float timeSet,
                               MatchUUIDCreator& uuidCreator)
    : MatchEffectDelay(column, row, timeSet, DelayMatchTypeEnum::DelayMatch_Bomb, uuidCreator) {
    matchInfo.matchType = MatchTypeEnum::MatchType_Bomb;
}

void BombMatchDelay::step(MatchControl& control, float dTime) {
    control.handleBombDelayMatch(*this, dTime);
}

}  // namespace m3
