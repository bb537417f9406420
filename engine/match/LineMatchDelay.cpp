#include "engine/match/LineMatchDelay.h"

#include "engine/core/MatchUUIDCreator.h"
#include "engine/match/MatchControl.h"

namespace m3 {

namespace {

DelayMatchTypeEnum kindOf(LineAxis axis) {
    return axis == LineAxis::Horizontal ? DelayMatchTypeEnum::DelayMatch_Horizontal
                                        : DelayMatchTypeEnum::DelayMatch_Vertical;
}

// The half whose hit is the base matchInfo.
LineMatchDelay::Side firstSide(LineAxis axis) {
    return axis == LineAxis::Horizontal ? LineMatchDelay::Side::Lower : LineMatchDelay::Side::Upper;
}

LineMatchDelay::Side otherSide(LineMatchDelay::Side side) {
    return side == LineMatchDelay::Side::Lower ? LineMatchDelay::Side::Upper : LineMatchDelay::Side::Lower;
}

}  // namespace

LineMatchDelay::LineMatchDelay(LineAxis axis_, std::int32_t column, std::int32_t row, float waitTime1,
                               float gapTime, MatchUUIDCreator& uuidCreator)
    : MatchEffectDelay(column, row, waitTime1, kindOf(axis_), uuidCreator),
      axis(axis_),
      GapTimeEachSpread(gapTime) {
    matchInfo.matchType = axis == LineAxis::Horizontal ? MatchTypeEnum::MatchType_Horizontal
                                                       : MatchTypeEnum::MatchType_Vertical;
    secondMatchInfo = matchInfo;
    half(firstSide(axis)).uuid = uuidCreator.getUUID();
    half(otherSide(firstSide(axis))).uuid = uuidCreator.getUUID();
}

MatchInfoDef& LineMatchDelay::halfMatchInfo(Side side) {
    return side == firstSide(axis) ? matchInfo : secondMatchInfo;
}

void LineMatchDelay::setEliminateMatchID(std::uint64_t id) {
    matchInfo.matchUUID = id;
    secondMatchInfo.matchUUID = id;
}

void LineMatchDelay::step(MatchControl& control, float dTime) {
    control.handleLineDelayMatch(*this, dTime);
}

}  // namespace m3
