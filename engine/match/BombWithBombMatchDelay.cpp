#include "engine/match/BombWithBombMatchDelay.h"

#include "engine/core/MatchUUIDCreator.h"
#include "engine/match/MatchControl.h"

namespace m3 {

BombWithBombMatchDelay::BombWithBombMatchDelay(std::int32_t centerColumn, std::int32_t centerRow,
                                               std::int32_t otherColumn, std::int32_t otherRow, float timeSet,
                                               MatchUUIDCreator& uuidCreator)
    : MatchEffectDelay(centerColumn, centerRow, timeSet, DelayMatchTypeEnum::DelayMatch_BombWithBomb,
                       uuidCreator),
      otherPos(otherColumn, otherRow) {
    matchInfo.matchType = MatchTypeEnum::MatchType_BombWithBomb;
}

void BombWithBombMatchDelay::step(MatchControl& control, float dTime) {
    control.handleBombWithBombDelayMatch(*this, dTime);
}

}  // namespace m3
