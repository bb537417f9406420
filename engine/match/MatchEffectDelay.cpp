/*
 * Builds the state that timed match effects share: a record draws its match id while it is being
 * built and can draw another later, and the empty base step leaves the countdown to derived kinds.
 */
#include "engine/match/MatchEffectDelay.h"

#include "engine/core/MatchUUIDCreator.h"

namespace m3 {

MatchEffectDelay::MatchEffectDelay(std::int32_t column, std::int32_t row, float timeSet,
                                   DelayMatchTypeEnum type, MatchUUIDCreator& uuidCreator)
    : OriginalColumn(column), OriginalRow(row), DelayMatchType(type), DelayTime(timeSet) {
    matchInfo.matchUUID = uuidCreator.getUUID();
}

MatchEffectDelay::~MatchEffectDelay() = default;

void MatchEffectDelay::step(MatchControl& /*control*/, float /*dTime*/) {}

void MatchEffectDelay::refreshMatchUUID(MatchUUIDCreator& uuidCreator) {
    matchInfo.matchUUID = uuidCreator.getUUID();
}

}  // namespace m3
