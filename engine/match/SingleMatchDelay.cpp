#include "engine/match/SingleMatchDelay.h"

#include "engine/board/MatchDataPool.h"
#include "engine/match/MatchControl.h"
#include "engine/match/MatchControlInternal.h"

namespace m3 {

namespace {

using MT = MatchTypeEnum;
using match_internal::stepDue;

}  // namespace

SingleMatchDelay::SingleMatchDelay(std::int32_t column, std::int32_t row, float timeSet,
                                   MatchUUIDCreator& uuidCreator)
    : MatchEffectDelay(column, row, timeSet, DelayMatchTypeEnum::DelayMatch_Single, uuidCreator) {}

void SingleMatchDelay::step(MatchControl& control, float dTime) {
    MatchDataPool& level = control.getLevel();
    if (!stepDue(*this, dTime)) {
        return;
    }
    control.fixedPosHappenEffectMatch(matchInfo, OriginalColumn, OriginalRow, true);
    if (matchInfo.matchType == MT::MatchType_MagicBox) {
        control.releaseSingleMatchAtColumnRow(OriginalColumn, OriginalRow);
        // The held piece is looked up by id: it may have left the board since the box chose it.
        if (TargetPiecesID != 0) {
            if (Pieces* target = level.getPiecesWithID(TargetPiecesID)) {
                target->decreaseDropLock(1);
            }
        }
    }
    MatchComplete = true;
}

}  // namespace m3
