#include "engine/match/JellyBlastMatchDelay.h"

namespace m3 {

JellyBlastMatchDelay::JellyBlastMatchDelay(std::int32_t column, std::int32_t row, ItemBase& element_,
                                           float timeSet, DelayMatchTypeEnum type, MatchTypeEnum matchType,
                                           MatchUUIDCreator& uuidCreator)
    : MatchEffectDelay(column, row, timeSet, type, uuidCreator),
      cornerPosList{{{column, row}, {column + 1, row}, {column + 1, row - 1}, {column, row - 1}}},
      element(&element_) {
    matchInfo.matchType = matchType;
}

}  // namespace m3
