#include "engine/match/FishMatchDelay.h"

#include "engine/match/MatchControl.h"

namespace m3 {

FishMatchDelay::FishMatchDelay(float flyTime, MatchUUIDCreator& uuidCreator)
    : MatchEffectDelay(-1, -1, flyTime, DelayMatchTypeEnum::DelayMatch_Fish, uuidCreator) {}

void FishMatchDelay::increaseFishFly(PiecesType piecesType, FishMixType fishMixType, std::int32_t startColumn,
                                     std::int32_t startRow, std::int32_t targetColumn, std::int32_t targetRow,
                                     bool attachJam) {
    FishFlyList.emplace_back(piecesType, fishMixType, startColumn, startRow, targetColumn, targetRow,
                             attachJam);
}

void FishMatchDelay::step(MatchControl& control, float dTime) {
    control.handleFishDelayMatch(*this, dTime);
}

}  // namespace m3
