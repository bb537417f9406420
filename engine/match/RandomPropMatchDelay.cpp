#include "engine/match/RandomPropMatchDelay.h"

#include "engine/match/MatchControl.h"

namespace m3 {

RandomPropMatchDelay::RandomPropMatchDelay(const std::vector<CoordinateInt>& randomMatchPosList_,
                                           float timeSet, MatchUUIDCreator& uuidCreator)
    : MatchEffectDelay(-1, -1, timeSet, DelayMatchTypeEnum::DelayMatch_RandomMatchProp, uuidCreator),
      randomMatchPosList(randomMatchPosList_) {
    matchInfo.matchWay = MatchWayEnum::MatchWay_RandomPosProp;
}

void RandomPropMatchDelay::step(MatchControl& control, float dTime) {
    control.handleRandomMatchPropDelayMatch(*this, dTime);
}

}  // namespace m3
