#include "engine/match/RandomPropMatchDelay.h"

#include "engine/match/MatchControl.h"
#include "engine/match/MatchControlInternal.h"

namespace m3 {

namespace {

using match_internal::stepDue;

}  // namespace

RandomPropMatchDelay::RandomPropMatchDelay(const std::vector<CoordinateInt>& randomMatchPosList_,
                                           float timeSet, MatchUUIDCreator& uuidCreator)
    : MatchEffectDelay(-1, -1, timeSet, DelayMatchTypeEnum::DelayMatch_RandomMatchProp, uuidCreator),
      randomMatchPosList(randomMatchPosList_) {
    matchInfo.matchWay = MatchWayEnum::MatchWay_RandomPosProp;
}

void RandomPropMatchDelay::step(MatchControl& control, float dTime) {
    if (!stepDue(*this, dTime)) {
        return;
    }
    for (const CoordinateInt& cell : randomMatchPosList) {
        if (cell.column == -1 && cell.row == -1) {
            continue;  // no target was found for this pick
        }
        // A falling piece is passed over: the hit goes to the cell's bottom item, if any.
        control.fixedPosHappenEffectMatch(matchInfo, cell.column, cell.row, false);
        control.releaseSingleMatchAtColumnRow(cell.column, cell.row);
    }
    MatchComplete = true;
}

}  // namespace m3
