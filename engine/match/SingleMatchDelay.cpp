#include "engine/match/SingleMatchDelay.h"

#include "engine/match/MatchControl.h"

namespace m3 {

SingleMatchDelay::SingleMatchDelay(std::int32_t column, std::int32_t row, float timeSet,
                                   MatchUUIDCreator& uuidCreator)
    : MatchEffectDelay(column, row, timeSet, DelayMatchTypeEnum::DelayMatch_Single, uuidCreator) {}

void SingleMatchDelay::step(MatchControl& control, float dTime) {
    control.handleSingleDelayMatch(*this, dTime);
}

}  // namespace m3
