#include "engine/board/MatchDataPool.h"
#include "engine/board/MatchItem.h"
#include "engine/core/MatchConfig.h"
#include "engine/items/ItemJellyBomb.h"
#include "engine/items/ItemJellyCake.h"
#include "engine/match/JellyBombBombMatchDelay.h"
#include "engine/match/JellyCakeBombMatchDelay.h"
#include "engine/match/MatchControl.h"
#include "engine/match/MatchControlHost.h"
#include "engine/match/MatchControlInternal.h"
#include "engine/match/RandomPropMatchDelay.h"

// The timed blasts of board elements and of the random prop: the jelly cake's and the jelly
// bomb's rings and the random prop's hits.

namespace m3 {

namespace {

using match_internal::stepDue;

// Steps from 0 towards end, end excluded (end 0: none).
template <class Visit>
void walkTowards(std::int32_t end, Visit visit) {
    const std::int32_t step = end > 0 ? 1 : -1;
    for (std::int32_t v = 0; v != end; v += step) {
        visit(v);
    }
}

}  // namespace

// ---- Jelly cake and jelly bomb ----

bool MatchControl::stepJellyBlast(JellyBlastMatchDelay& record, MyElement sparedKind) {
    const std::int32_t e = record.MatchTimes + 1;
    for (std::size_t i = 0; i < JellyBlastMatchDelay::kCorners; ++i) {
        if (record.completeList[i]) {
            continue;
        }
        const CoordinateInt corner = record.cornerPosList[i];
        const CoordinateInt base = JellyBlastMatchDelay::spreadBaseList[i];
        const std::int32_t x = e * base.column;
        const std::int32_t y = e * base.row;
        bool reachedZone = false;
        const auto visit = [&](std::int32_t dx, std::int32_t dy) {
            const std::int32_t c = corner.column + dx;
            const std::int32_t r = corner.row + dy;
            if (!level.isMatchZoneColumnRow(c, r, true)) {
                return;
            }
            reachedZone = true;
            const MatchItem* items = level.getItemsAtColumnRow(c, r);
            if (items == nullptr || !items->isHaveFixedItem(sparedKind)) {
                fixedPosHappenEffectMatch(record.matchInfo, c, r, true);
            }
            sweepItemFences(record.matchInfo, c, r);
        };
        // The quarter ring at distance e: along the far row, then the far column, the outer
        // corner last.
        walkTowards(x, [&](std::int32_t dx) { visit(dx, y); });
        walkTowards(y, [&](std::int32_t dy) { visit(x, dy); });
        visit(x, y);
        if (!reachedZone) {
            record.completeList[i] = true;
        }
    }
    for (const bool done : record.completeList) {
        if (!done) {
            record.MatchTimes += 1;
            record.DelayTime = level.config().Cof_JellyCakeBombMatchGapTime;
            return false;
        }
    }
    return true;
}

void MatchControl::handleJellyCakeBombDelayMatch(JellyCakeBombMatchDelay& record, float dTime) {
    if (!stepDue(record, dTime) || !stepJellyBlast(record, MyElement::Ele_JellyCake)) {
        return;
    }
    // The control gives the swap lock back even when the element has gone meanwhile.
    if (host_ != nullptr) {
        host_->jellyCakeBombOver(record.getJellyCake());
    }
    record.releaseElement();
    record.MatchComplete = true;
}

void MatchControl::handleJellyBombBombDelayMatch(JellyBombBombMatchDelay& record, float dTime) {
    if (!stepDue(record, dTime) || !stepJellyBlast(record, MyElement::Ele_JellyBomb)) {
        return;
    }
    if (host_ != nullptr) {
        host_->jellyBombBombOver(record.getJellyBomb());
    }
    record.releaseElement();
    record.MatchComplete = true;
}

// ---- Random prop ----

void MatchControl::handleRandomMatchPropDelayMatch(RandomPropMatchDelay& record, float dTime) {
    if (!stepDue(record, dTime)) {
        return;
    }
    for (const CoordinateInt& cell : record.randomMatchPosList) {
        if (cell.column == -1 && cell.row == -1) {
            continue;  // no target was found for this pick
        }
        // A falling piece is passed over: the hit goes to the cell's bottom item, if any.
        fixedPosHappenEffectMatch(record.matchInfo, cell.column, cell.row, false);
        releaseSingleMatchAtColumnRow(cell.column, cell.row);
    }
    record.MatchComplete = true;
}

}  // namespace m3
