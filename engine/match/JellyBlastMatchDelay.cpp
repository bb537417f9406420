/*
 * Spreads a blast outwards from a 2 x 2 element, one square ring per call of stepRing. Each corner
 * strikes its own quarter of the ring, and the four quarters together close it without overlap. A
 * corner drops out once its quarter lies wholly outside the match zone, and the blast ends when
 * all four have.
 */
#include "engine/match/JellyBlastMatchDelay.h"

#include "engine/board/MatchDataPool.h"
#include "engine/board/MatchItem.h"
#include "engine/core/MatchConfig.h"
#include "engine/match/MatchControl.h"

namespace m3 {

namespace {

// Steps from 0 towards end, end excluded (end 0: none).
template <class Visit>
void walkTowards(std::int32_t end, Visit visit) {
    // An end of -2 visits 0 and -1, an end of 2 visits 0 and 1.
    const std::int32_t step = end > 0 ? 1 : -1;
    for (std::int32_t v = 0; v != end; v += step) {
        visit(v);
    }
}

}  // namespace

JellyBlastMatchDelay::JellyBlastMatchDelay(std::int32_t column, std::int32_t row, ItemBase& element_,
                                           float timeSet, DelayMatchTypeEnum type, MatchTypeEnum matchType,
                                           MatchUUIDCreator& uuidCreator)
    : MatchEffectDelay(column, row, timeSet, type, uuidCreator),
      cornerPosList{{{column, row}, {column + 1, row}, {column + 1, row - 1}, {column, row - 1}}},
      element(&element_) {
    matchInfo.matchType = matchType;
}

bool JellyBlastMatchDelay::stepRing(MatchControl& control, MyElement sparedKind) {
    MatchDataPool& level = control.getLevel();
    // Ring numbers start at 1, since distance 0 is the element itself. For the right-top corner,
    // ring 1 visits the offsets (0, 1), (1, 0) and (1, 1); ring 2 has five cells.
    const std::int32_t e = MatchTimes + 1;
    for (std::size_t i = 0; i < kCorners; ++i) {
        if (completeList[i]) {
            continue;
        }
        const CoordinateInt corner = cornerPosList[i];
        const CoordinateInt base = spreadBaseList[i];
        const std::int32_t x = e * base.column;
        const std::int32_t y = e * base.row;
        bool reachedZone = false;
        const auto visit = [&](std::int32_t dx, std::int32_t dy) {
            const std::int32_t c = corner.column + dx;
            const std::int32_t r = corner.row + dy;
            if (!level.isMatchZoneColumnRow(c, r, true)) {
                return;
            }
            // Set before the item check, so a cell that is spared still keeps its corner going.
            reachedZone = true;
            const MatchItem* items = level.getItemsAtColumnRow(c, r);
            if (items == nullptr || !items->isHaveFixedItem(sparedKind)) {
                control.fixedPosHappenEffectMatch(matchInfo, c, r, true);
            }
            control.sweepItemFences(matchInfo, c, r);
        };
        // The quarter ring at distance e: along the far row, then the far column, the outer
        // corner last.
        walkTowards(x, [&](std::int32_t dx) { visit(dx, y); });
        walkTowards(y, [&](std::int32_t dy) { visit(x, dy); });
        // Both walks leave this cell out, so it is struck once, not twice.
        visit(x, y);
        if (!reachedZone) {
            completeList[i] = true;
        }
    }
    // One unfinished corner is enough to arm the next ring. When all are done, neither the ring
    // count nor the wait changes.
    for (const bool done : completeList) {
        if (!done) {
            MatchTimes += 1;
            DelayTime = level.config().Cof_JellyCakeBombMatchGapTime;
            return false;
        }
    }
    return true;
}

}  // namespace m3
