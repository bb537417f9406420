/*
 * Counts collected pieces off the drills, holds full drills for a wait and then bores their
 * strikes across the board cell by cell. A drill passes through three stages:
 * completePiecesCollect lowers its count and puts it in waitStrikeDrillList at zero,
 * drillStartStrike turns it into an entry of drillMatchDelayList, and handleDrillMatchDelay moves
 * that entry forward. update handles the waits alone; the strikes advance through the separate
 * handleDrillMatchDelay call. initData must sort the registry before collecting starts, because
 * collecting serves drills in registry order.
 */
#include "engine/elements/DrillControl.h"

#include "engine/blocks/Pieces.h"
#include "engine/board/ChessBoardStateEnum.h"
#include "engine/board/MatchChain.h"
#include "engine/board/MatchDataPool.h"
#include "engine/board/MatchItem.h"
#include "engine/core/MatchConfig.h"
#include "engine/items/ItemDrill.h"
#include "engine/match/MatchControl.h"
#include "engine/match/MatchControlInternal.h"

#include <algorithm>

namespace m3 {

namespace {

constexpr auto kForbidFill = ChessBoardStateEnum::ChessBoardState_ForbidFill;
constexpr float kFirstStepWait = 0.01f;

using match_internal::holdsJam;

}  // namespace

void DrillControl::initData() {
    if (ElementRegistry::List* drills = level.recordElementMap.tryGet(MyElement::Ele_Drill)) {
        // Stable: drills of equal sort keep their registry order, so runs repeat.
        std::stable_sort(drills->begin(), drills->end(),
                         [](const BlockRef<BlockBase>& a, const BlockRef<BlockBase>& b) {
                             const auto* x = static_cast<const ItemDrill*>(a.get());
                             const auto* y = static_cast<const ItemDrill*>(b.get());
                             // A dead reference sorts as 0, which keeps the comparison consistent
                             // for all entries.
                             return (x != nullptr ? x->CollectSort : 0) < (y != nullptr ? y->CollectSort : 0);
                         });
    }
}

void DrillControl::deleteData() {
    waitStrikeDrillList.clear();
    drillMatchDelayList.clear();
}

// ---- Collecting ----

void DrillControl::completePiecesCollect(Pieces& pieces) {
    const auto* drills = level.getElementList(MyElement::Ele_Drill);
    if (drills == nullptr || drills->empty() || pieces.EffectType() == PiecesEffectType::PiecesEffect_Gift ||
        pieces.EffectType() == PiecesEffectType::PiecesEffect_Dice) {
        return;
    }
    for (const BlockRef<BlockBase>& ref : *drills) {
        auto* drill = static_cast<ItemDrill*>(ref.get());
        // Drills already at zero are passed over, so the next one of the same type takes the
        // piece. With counts 1 and 3, the first piece fills the first drill and the second piece
        // takes the other from 3 to 2.
        if (drill == nullptr || drill->CollectCount <= 0 || drill->CollectType != pieces.PiecesType ||
            !level.isMatchZoneColumnRow(drill->Column, drill->Row, true)) {
            continue;
        }
        drill->CollectCount -= 1;
        // The piece remembers which drill it went to.
        pieces.CompleteElementCollectType = MyElement::Ele_Drill;
        pieces.CompleteElementCollectID = drill->ObjUUID();
        if (drill->CollectCount == 0) {
            waitStrikeDrillList.emplace_back(ItemRef(drill), level.config().Cof_Time_DrillWaitStrike);
            wake();
        }
        // A piece counts for one drill at most.
        return;
    }
}

void DrillControl::completePiecesCollectWithChain(const MatchChain& chain) {
    const auto* drills = level.getElementList(MyElement::Ele_Drill);
    if (drills == nullptr || drills->empty()) {
        return;
    }
    for (const PiecesRef& ref : chain.getPiecesList()) {
        Pieces* pieces = ref.get();
        if (pieces != nullptr && !pieces->ChainMatchBeResist) {
            completePiecesCollect(*pieces);
        }
    }
}

// ---- Waiting ----

void DrillControl::update(float dTime) {
    for (std::size_t i = 0; i < waitStrikeDrillList.size();) {
        auto& [ref, time] = waitStrikeDrillList[i];
        if (time <= 0.0f) {
            ++i;  // waits for the presentation's start call
            continue;
        }
        // A running wait never stays in the list at zero or below, so such a value marks an entry
        // that had no positive wait from the start. With 0.5 and steps of 0.2 it goes to 0.3, then
        // 0.1, and the third step starts the strike.
        if (time - dTime > 0.0f) {
            time -= dTime;
            ++i;
            continue;
        }
        // Copied before the erase, because ref refers into the element being removed.
        ItemRef drill = ref;
        waitStrikeDrillList.erase(waitStrikeDrillList.begin() + static_cast<std::ptrdiff_t>(i));
        if (ItemBase* main = drill.get()) {
            drillStartStrike(static_cast<ItemDrill&>(*main));
        }
    }
    sleepIfIdle(level.elementsRecorded());
}

// Running strikes do not count here, since update does nothing for them; handleComplete does
// include them.
bool DrillControl::isUpdateIdle() const {
    return waitStrikeDrillList.empty();
}

// An id that is not waiting is ignored, so a start call that comes after the timed start does not
// strike twice.
void DrillControl::drillStartStrike(std::uint64_t drillId) {
    for (std::size_t i = 0; i < waitStrikeDrillList.size(); ++i) {
        ItemBase* main = waitStrikeDrillList[i].first.get();
        if (main != nullptr && main->ObjUUID() == drillId) {
            waitStrikeDrillList.erase(waitStrikeDrillList.begin() + static_cast<std::ptrdiff_t>(i));
            drillStartStrike(static_cast<ItemDrill&>(*main));
            return;
        }
    }
}

void DrillControl::drillStartStrike(ItemDrill& itemDrill) {
    auto strike = std::make_unique<DrillMatchDelay>(itemDrill.Column, itemDrill.Row, itemDrill.Direction,
                                                    kFirstStepWait, level.uuidCreator());
    // Jam under either of its cells makes the strike carry jam.
    bool jam = holdsJam(level.getItemsAtColumnRow(itemDrill.Column, itemDrill.Row));
    for (const ItemMultiLinkRef& part : itemDrill.getLinkedObject()) {
        if (const ItemMultiLink* tip = part.get()) {
            jam = jam || holdsJam(level.getItemsAtColumnRow(tip->Column, tip->Row));
        }
    }
    strike->matchInfo.attackJam = jam;
    drillMatchDelayList.push_back(std::move(strike));
    // Once out of the registry the drill collects no more pieces. The strike was given its
    // position and direction above and does not need the item again.
    level.removeElementRecord(itemDrill);
    itemDrill.allIntoMatching();
}

bool DrillControl::handleComplete() {
    return waitStrikeDrillList.empty() && drillMatchDelayList.empty();
}

// ---- Boring ----

void DrillControl::handleDrillMatchDelay(float dTime) {
    // Strikes are held by pointer, so the reference below stays valid even if the list grows
    // during a hit.
    for (std::size_t i = 0; i < drillMatchDelayList.size();) {
        DrillMatchDelay& strike = *drillMatchDelayList[i];
        strike.DelayTime -= dTime;
        if (strike.DelayTime > 0.0f) {
            ++i;
            continue;
        }
        // Each recorded cell was raised by exactly 1, so lowering each by 1 balances the fill
        // lock.
        if (strike.MatchProcessTag == 1) {
            for (const CoordinateInt& cell : strike.lockDropList) {
                level.decreaseStateAtColumnRow(cell.column, cell.row, kForbidFill, 1);
            }
            strike.MatchComplete = true;
            drillMatchDelayList.erase(drillMatchDelayList.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        const CoordinateInt origin(strike.OriginalColumn, strike.OriginalRow);
        const CoordinateInt step = strike.MoveDirection;
        // The drill's own two cells are hit together with the first bored cell. They are not added
        // to lockDropList.
        if (strike.MatchTimes == 0) {
            fixedPosHappenDrillStrike(strike.matchInfo, origin.column, origin.row);
            fixedPosHappenDrillStrike(strike.matchInfo, origin.column + step.column, origin.row + step.row);
        }
        // The + 2 skips those two cells. From origin (3, 4) with step (1, 0), MatchTimes 0 gives
        // (5, 4) and MatchTimes 1 gives (6, 4).
        const CoordinateInt target(origin.column + step.column * (strike.MatchTimes + 2),
                                   origin.row + step.row * (strike.MatchTimes + 2));
        if (!level.isMatchZoneColumnRow(target.column, target.row, true)) {
            strike.MatchProcessTag = 1;  // released in the next frame: the wait stays run out
            ++i;
            continue;
        }
        // Locked before the hit, and locked even where the hit finds the cell not valid for
        // matching: such a cell does not stop the bore.
        level.increaseStateAtColumnRow(target.column, target.row, kForbidFill, 1);
        strike.lockDropList.push_back(target);
        fixedPosHappenDrillStrike(strike.matchInfo, target.column, target.row);
        if (matchControl_ != nullptr) {
            // The fence check gets the reverse of the step, pointing back to the cell the drill
            // came from.
            matchControl_->matchItemFence(strike.matchInfo, target.column, target.row,
                                          CoordinateInt(-step.column, -step.row));
        }
        strike.MatchTimes += 1;
        // The interval is set, not added, so time overshot is dropped and a strike bores at most
        // one cell per call.
        strike.DelayTime = level.config().Cof_Time_DrillStrikeInterval;
        ++i;
    }
}

void DrillControl::fixedPosHappenDrillStrike(MatchInfoDef& matchInfo, std::int32_t column, std::int32_t row) {
    if (matchControl_ == nullptr || !level.isMatchZoneColumnRow(column, row, true) ||
        !level.isMatchValidAtColumnRow(column, row)) {
        return;
    }
    matchControl_->setCBMatchTag(column, row,
                                 static_cast<std::int32_t>(CBMatchTagEnum::CBMatchTag_HadEffectMatch));
    if (MatchItem* items = level.getItemsAtColumnRow(column, row)) {
        // Layers are hit from top to bottom, and the piece is looked up only after the items have
        // been handled.
        for (ItemBase* item :
             {items->getTopOrderItem(), items->getPiecesOrderItem(), items->getBottomOrderItem()}) {
            if (item != nullptr && item->itemNeedEffectMatch()) {
                matchControl_->itemIntoMatchStart(*item, matchInfo);
            }
        }
    }
    if (Pieces* pieces = level.getPiecesWithPos(column, row);
        pieces != nullptr && pieces->couldMatchByEffect()) {
        matchControl_->tryMakePiecesMatch(pieces, matchInfo);
    }
    matchControl_->handleEffectMatchCreateJam(column, row, matchInfo, true);
}

}  // namespace m3
