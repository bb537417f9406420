/*
 * Hits the match zone outwards from two adjacent cells, one ring per elapsed wait, or the whole
 * zone in a single call when the configured model is 2. MatchTimes holds the progress between
 * calls, and each half of the ring is dropped once none of its cells lies in the zone. When both
 * halves are done, one global swap lock is released and the record completes. The lock is not
 * taken here, so it must already be held when the record starts.
 */
#include "engine/match/ColorWithColorMatchDelay.h"

#include "engine/board/MatchDataPool.h"
#include "engine/core/MatchConfig.h"
#include "engine/core/MatchUUIDCreator.h"
#include "engine/match/MatchControl.h"

#include <algorithm>

namespace m3 {

// The relation is fixed here from the rows alone. The ring code then takes the two cells as direct
// neighbours, working out the second from the first by adding or subtracting 1.
ColorWithColorMatchDelay::ColorWithColorMatchDelay(std::int32_t columnA_, std::int32_t rowA_,
                                                   std::int32_t columnB_, std::int32_t rowB_, float timeSet,
                                                   MatchUUIDCreator& uuidCreator)
    : MatchEffectDelay(columnA_, rowA_, timeSet, DelayMatchTypeEnum::DelayMatch_ColorWithColor, uuidCreator),
      columnA(columnA_),
      rowA(rowA_),
      columnB(columnB_),
      rowB(rowB_),
      horizontalRelation(rowA_ == rowB_) {
    matchInfo.matchType = MatchTypeEnum::MatchType_ColorWithColor;
}

void ColorWithColorMatchDelay::step(MatchControl& control, float dTime) {
    MatchDataPool& level = control.getLevel();
    DelayTime -= dTime;
    if (DelayTime > 0.0f) {
        return;
    }
    const BoardGlobals& g = level.boardGlobals();
    // Hits one cell of a half when it lies in the zone; answers whether it did.
    auto hit = [&](std::int32_t c, std::int32_t r) {
        if (!level.isMatchZoneColumnRow(c, r, true)) {
            return false;
        }
        control.fixedPosHappenEffectMatch(matchInfo, c, r, true);
        control.sweepItemFences(matchInfo, c, r);
        return true;
    };

    // This model covers the pair's own cells too, which the rings never reach because they start
    // at distance 1.
    if (level.config().Cof_ColorWithColorMatchModel == 2) {
        for (std::int32_t c = g.MZ_StartColumn; c <= g.MZ_EndColumn; ++c) {
            for (std::int32_t r = g.MZ_StartRow; r <= g.MZ_EndRow; ++r) {
                hit(c, r);
            }
        }
        level.decreaseGlobalSwapLock();
        MatchComplete = true;
        return;
    }

    // Ring e: the cells at distance e from the pair's two-cell block, split into A's side and
    // B's side.
    const std::int32_t e = MatchTimes + 1;
    bool anyA = false;
    bool anyB = false;
    // Example with the pair at columns 3 and 4 in row 5 and e = 1: A's half is column 2, rows 4 to
    // 6, plus (3,6) and (3,4). B's half is column 5, rows 4 to 6, plus (4,6) and (4,4). These ten
    // cells surround the pair with no cell hit twice.
    if (horizontalRelation) {
        // A's half is the side with the lower column, whichever bomb stands there; in a vertical
        // pair it is the side with the higher row.
        const std::int32_t left = std::min(columnA, columnB);
        const std::int32_t right = left + 1;
        const std::int32_t y = rowA;
        if (!completeA) {
            for (std::int32_t r = y - e; r <= y + e; ++r) {
                // The call stands left of the || on purpose: the other way round, the first
                // success would short-circuit and the remaining cells would not be hit.
                anyA = hit(left - e, r) || anyA;
            }
            for (std::int32_t c = left; c >= left - e + 1; --c) {
                anyA = hit(c, y + e) || anyA;
                anyA = hit(c, y - e) || anyA;
            }
        }
        if (!completeB) {
            for (std::int32_t r = y - e; r <= y + e; ++r) {
                anyB = hit(right + e, r) || anyB;
            }
            for (std::int32_t c = right; c <= right + e - 1; ++c) {
                anyB = hit(c, y + e) || anyB;
                anyB = hit(c, y - e) || anyB;
            }
        }
    } else {
        const std::int32_t top = std::max(rowA, rowB);
        const std::int32_t x = columnA;
        if (!completeA) {
            for (std::int32_t c = x - e; c <= x + e; ++c) {
                anyA = hit(c, top + e) || anyA;
            }
            for (std::int32_t r = top; r <= top + e - 1; ++r) {
                anyA = hit(x - e, r) || anyA;
                anyA = hit(x + e, r) || anyA;
            }
        }
        if (!completeB) {
            for (std::int32_t c = x - e; c <= x + e; ++c) {
                // The lower cell of the pair is top - 1, so B's far row lies e below that: with
                // top 5 and e = 1 it is row 3, and the loop below adds the sides at row 4.
                anyB = hit(c, top - 1 - e) || anyB;
            }
            for (std::int32_t r = top - 1; r >= top - e; --r) {
                anyB = hit(x - e, r) || anyB;
                anyB = hit(x + e, r) || anyB;
            }
        }
    }
    // A half ends on the first ring that finds no cell in the zone. In a zone of columns and rows
    // 1 to 9 with the pair at (1,5) and (2,5), A's half ends at e = 5 and B's at e = 8. A finished
    // half stays finished, since its flag is kept by the ||.
    completeA = completeA || !anyA;
    completeB = completeB || !anyB;
    if (!completeA || !completeB) {
        ++MatchTimes;
        DelayTime = level.config().Cof_ColorWithColorMatchGapTime;
        return;
    }
    level.decreaseGlobalSwapLock();
    MatchComplete = true;
}

}  // namespace m3
