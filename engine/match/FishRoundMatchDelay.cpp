/*
 * Hits the cells around a fish's start in one phase and unlocks them in a second. Both phases go
 * through the same stepDue wait, which the first one rearms, and matchStep tells them apart.
 * matchPosList must be filled before the first phase and stay unchanged until the second, because
 * the cells struck and the cells unlocked are read from it separately.
 */
#include "engine/match/FishRoundMatchDelay.h"

#include "engine/board/MatchDataPool.h"
#include "engine/board/MatchDefine.h"
#include "engine/core/MatchConfig.h"
#include "engine/match/MatchControl.h"
#include "engine/match/MatchControlInternal.h"

namespace m3 {

namespace {

using match_internal::stepDue;

}  // namespace

FishRoundMatchDelay::FishRoundMatchDelay(std::int32_t column, std::int32_t row, m3::FishMixType fishMixType,
                                         const MatchConfig& config, MatchUUIDCreator& uuidCreator)
    : MatchEffectDelay(column, row, config.Cof_FishRoundWaitTime, DelayMatchTypeEnum::DelayMatch_FishRound,
                       uuidCreator),
      FishMixType(fishMixType) {
    matchInfo.matchType = MatchTypeEnum::MatchType_FishRound;
}

void FishRoundMatchDelay::step(MatchControl& control, float dTime) {
    MatchDataPool& level = control.getLevel();
    if (!stepDue(*this, dTime)) {
        return;
    }
    if (matchStep == 0) {
        for (const CoordinateInt& pos : matchPosList) {
            control.highLightMatchPos(pos.column, pos.row, matchInfo.matchType);
            control.fixedPosHappenEffectMatch(matchInfo, pos.column, pos.row, true);
        }
        control.sweepItemFences(matchInfo, OriginalColumn, OriginalRow);
        if (FishMixType == FishMixType::FishMix_FishFish) {
            // The fences between the orthogonal neighbours and the diagonal cells.
            for (const CoordinateInt& a : MatchDefine::FourCoorDirectionList) {
                const std::int32_t c = OriginalColumn + a.column;
                const std::int32_t r = OriginalRow + a.row;
                for (const CoordinateInt& d : MatchDefine::FourCoorDirectionList) {
                    // A zero dot product keeps only directions at right angles to a. From origin
                    // (3, 3), a = (1, 0) with d = (0, 1) gives 0, the fence between (4, 3) and (4,
                    // 4); d = (1, 0) gives 1 and is skipped.
                    if (a.column * d.column + a.row * d.row == 0) {
                        control.matchItemFence(matchInfo, c, r, d);
                    }
                }
            }
        }
        // Without the new phase and the new wait, the next step would strike the cells again or
        // unlock them at once.
        matchStep = 1;
        DelayTime = level.config().Cof_FishRoundLockFillTime;
        return;
    }
    control.unlockDropAtColumnRow(OriginalColumn, OriginalRow);
    for (const CoordinateInt& pos : matchPosList) {
        control.unlockDropAtColumnRow(pos.column, pos.row);
    }
    MatchComplete = true;
}

}  // namespace m3
