/*
 * Turns a swap of two line pieces into a row line and a column line from the centre cell, in two
 * timed stages. DelayTime gates both and MatchStep tells them apart: the first starts the lines,
 * the second unlocks the two swapped cells and completes the record.
 */
#include "engine/match/LineWithLineMatchDelay.h"

#include "engine/board/MatchDataPool.h"
#include "engine/core/MatchConfig.h"
#include "engine/core/MatchUUIDCreator.h"
#include "engine/match/HorizontalMatchDelay.h"
#include "engine/match/MatchControl.h"
#include "engine/match/VerticalMatchDelay.h"

namespace m3 {

namespace {

using MW = MatchWayEnum;
using ES = EffectSwapEnum;

}  // namespace

LineWithLineMatchDelay::LineWithLineMatchDelay(std::int32_t centerColumn, std::int32_t centerRow,
                                               std::int32_t otherColumn, std::int32_t otherRow,
                                               const MatchConfig& config, MatchUUIDCreator& uuidCreator)
    : MatchEffectDelay(centerColumn, centerRow, config.Cof_LineWithLineWaitTime_1,
                       DelayMatchTypeEnum::DelayMatch_LineWithLine, uuidCreator),
      OtherColumn(otherColumn),
      OtherRow(otherRow) {
    left_id = uuidCreator.getUUID();
    right_id = uuidCreator.getUUID();
    top_id = uuidCreator.getUUID();
    bottom_id = uuidCreator.getUUID();
}

void LineWithLineMatchDelay::step(MatchControl& control, float dTime) {
    MatchDataPool& level = control.getLevel();
    // Time past zero is not carried over: with 0.01 left and a dTime of 0.03, the stage runs and
    // the next wait starts in full.
    DelayTime -= dTime;
    if (DelayTime > 0.0f) {
        return;
    }
    const CoordinateInt partner(OtherColumn, OtherRow);
    if (MatchStep == 0) {
        // A cross from the centre; the partner stands on one of its arms and is only crossed.
        if (HorizontalMatchDelay* line = control.effectHorizontalPiecesMatch(
                OriginalColumn, OriginalRow, ES::EffectSwap_LineWithLine, MW::MatchWay_None)) {
            line->addNeedSkipPos(partner);
            // The half ids drawn at construction are handed to the line, left before right.
            line->setHalfUUIDs(left_id, right_id);
        }
        if (VerticalMatchDelay* line = control.effectVerticalPiecesMatch(
                OriginalColumn, OriginalRow, ES::EffectSwap_LineWithLine, MW::MatchWay_None)) {
            line->addNeedSkipPos(partner);
            line->setHalfUUIDs(top_id, bottom_id);
        }
        MatchStep = 1;
        // A configured wait of 0.1 gives 0.3 seconds before the cells are unlocked.
        DelayTime = level.config().Cof_HorizontalMatchWaitTime_1 + 0.2f;
        return;
    }
    // Reached even if neither line was created, so both cells get their unlock.
    control.unlockDropAtColumnRow(partner.column, partner.row);
    control.unlockDropAtColumnRow(OriginalColumn, OriginalRow);
    MatchComplete = true;
}

}  // namespace m3
