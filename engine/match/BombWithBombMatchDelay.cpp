/*
 * Runs the blast of two swapped bombs through the shared bomb procedure, with the partner's cell
 * handed over for release as well. The countdown is written out in step itself, and
 * stepBombProcedure refills DelayTime between its steps.
 */
#include "engine/match/BombWithBombMatchDelay.h"

#include "engine/board/MatchDataPool.h"
#include "engine/core/MatchConfig.h"
#include "engine/core/MatchUUIDCreator.h"
#include "engine/match/BombMatchDelay.h"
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
    MatchDataPool& level = control.getLevel();
    // With 0.25 left and a dTime of 0.25 the wait reaches 0 and the step acts in this same call.
    // Time past zero is not carried over, since the next wait overwrites DelayTime.
    DelayTime -= dTime;
    if (DelayTime > 0.0f) {
        return;
    }
    const MatchConfig& config = level.config();
    BombProcedure procedure;
    procedure.waitTime2 = config.Cof_BombWithBombWaitTime_2;
    procedure.gapTime = config.Cof_BombWithBombGapTime;
    procedure.handleType = config.Cof_BombWithBombHandleType;
    procedure.extraReleaseCell = otherPos;
    stepBombProcedure(control, *this, MatchTimes, MatchProcessTag, bombMatchList,
                      bombWithBombMatchOneByOneList, procedure);
}

}  // namespace m3
