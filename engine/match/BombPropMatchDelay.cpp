/*
 * Feeds the shared bomb procedure with the bomb prop's own config values and cell lists. Each call
 * that passes the stepDue gate builds a fresh BombProcedure, while the progress lives in
 * MatchTimes and MatchProcessTag, which stepBombProcedure advances by reference.
 */
#include "engine/match/BombPropMatchDelay.h"

#include "engine/board/MatchDataPool.h"
#include "engine/core/MatchConfig.h"
#include "engine/match/BombMatchDelay.h"
#include "engine/match/MatchControl.h"
#include "engine/match/MatchControlInternal.h"

namespace m3 {

namespace {

using match_internal::stepDue;

}  // namespace

BombPropMatchDelay::BombPropMatchDelay(std::int32_t column, std::int32_t row, float timeSet,
                                       MatchUUIDCreator& uuidCreator)
    : MatchEffectDelay(column, row, timeSet, DelayMatchTypeEnum::DelayMatch_BombProp, uuidCreator) {
    matchInfo.matchType = MatchTypeEnum::MatchType_Bomb;
}

void BombPropMatchDelay::step(MatchControl& control, float dTime) {
    MatchDataPool& level = control.getLevel();
    if (!stepDue(*this, dTime)) {
        return;
    }
    const MatchConfig& config = level.config();
    BombProcedure procedure;
    procedure.waitTime2 = config.Cof_BombPropMatchWaitTime_2;
    procedure.gapTime = config.Cof_BombPropMatchGapTime;
    procedure.handleType = config.Cof_BombPropMatchHandleType;
    // Each hit step then posts its cells: one message for the whole list, or one per group, so
    // three groups give three messages.
    procedure.postBombPropMatch = true;
    stepBombProcedure(control, *this, MatchTimes, MatchProcessTag, bombMatchList, bombPropMatchOneByOneList,
                      procedure);
}

}  // namespace m3
