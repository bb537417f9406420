/*
 * Starts strikes for three sources and leaves their course over time to delay records. The magic
 * box and the bomb prop build a record, hand its ownership to queueDelayMatch, and the bomb prop
 * goes on filling it through the returned reference. The rocket shell reuses the line effects of
 * special pieces and changes only the pace of the record they return. Locks taken here outlast the
 * call, so the handling of each record has to give them back.
 */
#include "engine/board/MatchDataPool.h"
#include "engine/board/MatchItem.h"
#include "engine/core/MatchConfig.h"
#include "engine/items/ItemRocketShell.h"
#include "engine/match/BombPropMatchDelay.h"
#include "engine/match/HorizontalMatchDelay.h"
#include "engine/match/MatchControl.h"
#include "engine/match/MatchControlInternal.h"
#include "engine/match/SingleMatchDelay.h"
#include "engine/match/VerticalMatchDelay.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

// The strikes that board elements and the bomb prop start: the magic box's single hits, the
// rocket shell's line and the bomb prop's 5 x 5 blast.

namespace m3 {

namespace {

using MT = MatchTypeEnum;
using match_internal::holdsJam;

}  // namespace

void MatchControl::eleStrikeMatch_MagicBox(
    const std::vector<std::pair<CoordinateInt, std::uint64_t>>& targetPosList) {
    const float wait = level.config().Cof_MagicBoxHandleMatchTime;
    for (const auto& [cell, piecesId] : targetPosList) {
        auto strike = std::make_unique<SingleMatchDelay>(cell.column, cell.row, wait, level.uuidCreator());
        strike->matchInfo.matchType = MT::MatchType_MagicBox;
        // Only a piece that is on the board takes the lock, so the strike never releases one
        // it did not take.
        if (piecesId != 0) {
            if (Pieces* target = level.getPiecesWithID(piecesId)) {
                target->increaseDropLock(1);
                // Set together with the lock, so a record given an id here is one that holds a
                // drop lock on that piece.
                strike->TargetPiecesID = piecesId;
            }
        }
        queueDelayMatch(std::move(strike));
    }
}

// Returns null when PlaceType is neither vertical nor horizontal, so a caller must test the
// pointer before using the line.
LineMatchDelay* MatchControl::eleStrikeMatch_RocketShell(ItemRocketShell& rocketShell) {
    LineMatchDelay* line = nullptr;
    switch (rocketShell.PlaceType) {
        case PlaceTypeEnum::Place_Vertical:
            line = effectVerticalPiecesMatch(rocketShell.Column, rocketShell.Row,
                                             EffectSwapEnum::EffectSwap_None, MatchWayEnum::MatchWay_None);
            break;
        case PlaceTypeEnum::Place_Horizontal:
            line = effectHorizontalPiecesMatch(rocketShell.Column, rocketShell.Row,
                                               EffectSwapEnum::EffectSwap_None, MatchWayEnum::MatchWay_None);
            break;
        default: return nullptr;
    }
    // Changes the spread gap on this record alone; lines started by special pieces keep their own.
    line->GapTimeEachSpread = level.config().Cof_RocketGapTimeEachSpread;
    return line;
}

BombPropMatchDelay* MatchControl::effectBombPropMatch(std::int32_t beginColumn, std::int32_t beginRow) {
    const MatchConfig& config = level.config();
    // The cast relies on queueDelayMatch returning the very record it was given.
    auto& bomb = static_cast<BombPropMatchDelay&>(queueDelayMatch(std::make_unique<BombPropMatchDelay>(
        beginColumn, beginRow, config.Cof_BombPropMatchWaitTime_1, level.uuidCreator())));
    lockDropAtColumnRow(beginColumn, beginRow);

    // Ring d: the cells at Chebyshev distance d, column offset outer, row offset inner, both
    // ascending.
    const auto ring = [&](std::int32_t d) {
        std::vector<CoordinateInt> cells;
        for (std::int32_t k = -d; k <= d; ++k) {
            for (std::int32_t l = -d; l <= d; ++l) {
                // Drops the inside of the square: for d = 2, offset (-2, 1) has distance 2 and
                // stays, (1, -1) has distance 1 and goes. A full ring has 8 cells for d = 1 and 16
                // for d = 2, fewer where the tests below fail.
                if (std::max(std::abs(k), std::abs(l)) != d) {
                    continue;
                }
                const std::int32_t c = beginColumn + k;
                const std::int32_t r = beginRow + l;
                if (level.isMatchZoneColumnRow(c, r, true) && level.isMatchValidAtColumnRow(c, r) &&
                    level.isExistTileAtColumnRow(c, r)) {
                    cells.emplace_back(c, r);
                }
            }
        }
        return cells;
    };
    const CoordinateInt centre(beginColumn, beginRow);
    // Each setting fills a different list, and any other value fills neither. Setting 1 gives one
    // flat list: centre, outer ring, inner ring, at most 1 + 16 + 8 = 25 cells.
    if (config.Cof_BombPropMatchHandleType == 1) {
        bomb.bombMatchList.push_back(centre);
        for (const std::int32_t d : {2, 1}) {
            const std::vector<CoordinateInt> cells = ring(d);
            bomb.bombMatchList.insert(bomb.bombMatchList.end(), cells.begin(), cells.end());
        }
    } else if (config.Cof_BombPropMatchHandleType == 0) {
        // Setting 0 keeps one group per distance, so index equals distance; an empty ring is still
        // pushed, which keeps that true.
        bomb.bombPropMatchOneByOneList.push_back({centre});
        bomb.bombPropMatchOneByOneList.push_back(ring(1));
        bomb.bombPropMatchOneByOneList.push_back(ring(2));
    }
    // The centre cell alone decides the jam flag for the whole blast.
    bomb.matchInfo.attackJam = holdsJam(level.getItemsAtColumnRow(beginColumn, beginRow));
    return &bomb;
}

}  // namespace m3
