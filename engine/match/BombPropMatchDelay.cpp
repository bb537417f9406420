#include "engine/match/BombPropMatchDelay.h"

namespace m3 {

BombPropMatchDelay::BombPropMatchDelay(std::int32_t column, std::int32_t row, float timeSet,
                                       MatchUUIDCreator& uuidCreator)
    : MatchEffectDelay(column, row, timeSet, DelayMatchTypeEnum::DelayMatch_BombProp, uuidCreator) {
    matchInfo.matchType = MatchTypeEnum::MatchType_Bomb;
}

}  // namespace m3
