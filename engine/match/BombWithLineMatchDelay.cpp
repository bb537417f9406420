/*
 * Turns a bomb swapped with a line piece into up to three horizontal lines and then up to three
 * vertical ones around the centre cell. Two separate clocks run in step:
 * centerRoundMatchRemainTime spreads the centre's jam, while DelayTime and MatchStep drive the
 * horizontal, vertical and release stages. MatchControl makes the line records; this one tells
 * them which cells to skip and hands them their IDs. centerRoundPosList is only read here, for the
 * jam and for the final unlock.
 */
#include "engine/match/BombWithLineMatchDelay.h"

#include "engine/board/MatchDataPool.h"
#include "engine/core/MatchConfig.h"
#include "engine/core/MatchUUIDCreator.h"
#include "engine/match/HorizontalMatchDelay.h"
#include "engine/match/MatchControl.h"
#include "engine/match/MatchControlInternal.h"
#include "engine/match/VerticalMatchDelay.h"

#include <array>
#include <utility>

namespace m3 {

namespace {

using MW = MatchWayEnum;
using ES = EffectSwapEnum;
using match_internal::holdsJam;

}  // namespace

BombWithLineMatchDelay::BombWithLineMatchDelay(std::int32_t centerColumn, std::int32_t centerRow,
                                               std::int32_t otherColumn, std::int32_t otherRow,
                                               const MatchConfig& config, MatchUUIDCreator& uuidCreator)
    : MatchEffectDelay(centerColumn, centerRow, config.Cof_BombWithLineWaitTime_1,
                       DelayMatchTypeEnum::DelayMatch_BombWithLine, uuidCreator),
      OtherColumn(otherColumn),
      OtherRow(otherRow),
      centerRoundMatchRemainTime(config.Cof_BombWithLineCenterBombWaitTime) {
    // Draws one ID for each half of the six possible lines up front, so they are known before any
    // line exists.
    for (std::uint64_t* id : {&left_1_id, &left_2_id, &left_3_id, &right_1_id, &right_2_id, &right_3_id,
                              &top_1_id, &top_2_id, &top_3_id, &bottom_1_id, &bottom_2_id, &bottom_3_id}) {
        *id = uuidCreator.getUUID();
    }
}

void BombWithLineMatchDelay::step(MatchControl& control, float dTime) {
    MatchDataPool& level = control.getLevel();
    const std::int32_t cc = OriginalColumn;
    const std::int32_t cr = OriginalRow;
    // The centre's jam spreads over the block once, on its own timer.
    if (centerRoundMatchRemainTime > -0.001f) {
        centerRoundMatchRemainTime -= dTime;
        if (centerRoundMatchRemainTime < -0.001f && holdsJam(level, {cc, cr})) {
            control.tryCreateJamWithPos(centerRoundPosList);
        }
    }

    DelayTime -= dTime;
    if (DelayTime > 0.0f) {
        return;
    }
    const CoordinateInt center(cc, cr);
    const CoordinateInt partner(OtherColumn, OtherRow);
    const MatchConfig& config = level.config();
    if (MatchStep == 0) {
        // The three horizontal lines share this elimination ID; the vertical stage draws another
        // for its own three.
        const std::uint64_t id = level.uuidCreator().getUUID();
        // Index i + 1 picks the pair, so row cr - 1 gets left_1 and right_1, and row cr + 1 gets
        // left_3 and right_3. A row outside the zone leaves its pair unused and does not shift the
        // others.
        const std::array<std::pair<std::uint64_t, std::uint64_t>, 3> ids{
            {{left_1_id, right_1_id}, {left_2_id, right_2_id}, {left_3_id, right_3_id}}};
        for (std::int32_t i = -1; i <= 1; ++i) {
            if (!level.isMatchZoneColumnRow(cc, cr + i, true)) {
                continue;
            }
            HorizontalMatchDelay* line = control.effectHorizontalPiecesMatch(
                cc, cr + i, ES::EffectSwap_BombWithLine, MW::MatchWay_None);
            if (line == nullptr) {
                continue;
            }
            line->addNeedSkipPos(center);
            line->addNeedSkipPos(partner);
            line->setEliminateMatchID(id);
            line->setHalfUUIDs(ids[static_cast<std::size_t>(i + 1)].first,
                               ids[static_cast<std::size_t>(i + 1)].second);
        }
        MatchStep = 1;
        DelayTime = config.Cof_BombWithLineWaitTime_2;
        return;
    }
    if (MatchStep == 1) {
        const std::uint64_t id = level.uuidCreator().getUUID();
        const std::array<std::pair<std::uint64_t, std::uint64_t>, 3> ids{
            {{top_1_id, bottom_1_id}, {top_2_id, bottom_2_id}, {top_3_id, bottom_3_id}}};
        for (std::int32_t i = -1; i <= 1; ++i) {
            if (!level.isMatchZoneColumnRow(cc + i, cr, true)) {
                continue;
            }
            VerticalMatchDelay* line =
                control.effectVerticalPiecesMatch(cc + i, cr, ES::EffectSwap_BombWithLine, MW::MatchWay_None);
            if (line == nullptr) {
                continue;
            }
            line->addNeedSkipPos(center);
            line->addNeedSkipPos(partner);
            if (i != 0) {
                // The rows above and below the centre were hit by the horizontal lines already.
                for (const std::int32_t dr : {1, -1}) {
                    if (level.isMatchZoneColumnRow(cc + i, cr + dr, true)) {
                        line->addNeedSkipPos({cc + i, cr + dr});
                    }
                }
            }
            line->setEliminateMatchID(id);
            line->setHalfUUIDs(ids[static_cast<std::size_t>(i + 1)].first,
                               ids[static_cast<std::size_t>(i + 1)].second);
        }
        MatchStep = 2;
        // This wait is a fixed 0.5, unlike the two before it, which come from the config.
        DelayTime = 0.5f;
        return;
    }
    // The step takes no drop lock directly, so these calls undo locks set elsewhere. Only listed
    // cells are released here, which means the centre is too only if the list contains it.
    for (const CoordinateInt& cell : centerRoundPosList) {
        if (level.isMatchZoneColumnRow(cell.column, cell.row, true)) {
            control.unlockDropAtColumnRow(cell.column, cell.row);
        }
    }
    MatchComplete = true;
}

}  // namespace m3
