#include "engine/match/SingleMatchDelay.h"

namespace m3 {

SingleMatchDelay::SingleMatchDelay(std::int32_t column, std::int32_t row, float timeSet,
                                   MatchUUIDCreator& uuidCreator)
    : MatchEffectDelay(column, row, timeSet, DelayMatchTypeEnum::DelayMatch_Single, uuidCreator) {}

}  // namespace m3
