/*
 * Keeps a pending cell for each aimed prop, plus a list for the random strike, and turns them into
 * match-control effects at the next update. Aiming stores a cell and moves the aim count on;
 * handleEliminate later runs the handler of whatever is pending. The target checks read the board
 * and change no pending state. The random strike takes another path: it marks its targets on the
 * board while aiming, then goes off through a delayed match instead of striking at once.
 */
#include "engine/match/EliminatePropUseControl.h"

#include "engine/blocks/ItemBase.h"
#include "engine/blocks/MatchInfoDef.h"
#include "engine/blocks/Pieces.h"
#include "engine/board/MatchDataPool.h"
#include "engine/board/MatchItem.h"
#include "engine/core/MatchConfig.h"
#include "engine/match/FishControl.h"
#include "engine/match/FishFlyInfo.h"
#include "engine/match/MatchControl.h"
#include "engine/match/RandomPropMatchDelay.h"

#include <memory>

namespace m3 {

namespace {

// A cell counts as none when both coordinates are -1, the same rule pendingNow applies: (-1, 3)
// would be pending.
bool isPending(CoordinateInt pos) {
    return !(pos.column == -1 && pos.row == -1);
}

}  // namespace

EliminatePropUseControl::EliminatePropUseControl(MatchDataPool& level_, MatchControl& matchControl_)
    : level(level_), matchControl(matchControl_) {}

// Relies on a default CoordinateInt being (-1, -1), which isPending reads as none. The aim count
// can stay as it is, because a reset does not make a prop pending.
void EliminatePropUseControl::initData() {
    hammerMatchPos = CoordinateInt();
    crossMatchPos = CoordinateInt();
    bombPropMatchPos = CoordinateInt();
    horPropMatchPos = CoordinateInt();
    verPropMatchPos = CoordinateInt();
    randomMatchPosList.clear();
}

// existMatch is raised here but not lowered, so the caller can carry one flag through several
// steps and must set its start value itself.
void EliminatePropUseControl::handleEliminate(bool& existMatch) {
    if (isPending(hammerMatchPos)) {
        handleHammerMatch();
        existMatch = true;
    }
    if (isPending(crossMatchPos)) {
        handleCrossMatch();
        existMatch = true;
    }
    if (isPending(bombPropMatchPos)) {
        handleBombPropMatch();
        existMatch = true;
    }
    if (!randomMatchPosList.empty()) {
        handleRandomPropMatch();
        existMatch = true;
    }
    if (isPending(horPropMatchPos)) {
        handleHorPropMatch();
        existMatch = true;
    }
    if (isPending(verPropMatchPos)) {
        handleVerPropMatch();
        existMatch = true;
    }
}

// ---- Targets ----

bool EliminatePropUseControl::checkEffectEnableAtColumnRow(std::int32_t column, std::int32_t row) const {
    // A hole takes no prop, whatever its stack holds.
    if (!level.isMatchZoneColumnRow(column, row, true) || !level.isExistTileAtColumnRow(column, row) ||
        !level.isMatchValidAtColumnRow(column, row)) {
        return false;
    }
    const MatchItem* items = level.getItemsAtColumnRow(column, row);
    if (items == nullptr) {
        return false;
    }
    // The highest layer present decides alone. A top item that needs no effect refuses the cell,
    // even when the piece beneath it would take one.
    if (const ItemBase* top = items->getTopOrderItem()) {
        return top->itemNeedEffectMatch();
    }
    if (const ItemBase* middle = items->getPiecesOrderItem()) {
        return middle->itemNeedEffectMatch();
    }
    // A collectable refuses the cell outright; a bottom item under it is not asked.
    if (const Pieces* pieces = level.getPiecesWithPos(column, row)) {
        return !pieces->isCollectionTypePieces();
    }
    if (const ItemBase* bottom = items->getBottomOrderItem()) {
        return bottom->itemNeedEffectMatch();
    }
    return false;
}

bool EliminatePropUseControl::checkHammerEnableAtColumnRow(std::int32_t column, std::int32_t row) const {
    return checkEffectEnableAtColumnRow(column, row);
}

// Judged by the centre cell alone, though the cross's lines reach further.
bool EliminatePropUseControl::checkCrossMatchEnableAtColumnRow(std::int32_t column, std::int32_t row) const {
    return checkEffectEnableAtColumnRow(column, row);
}

// As with the cross, the centre decides for the whole blast.
bool EliminatePropUseControl::checkBombPropEnableAtColumnRow(std::int32_t column, std::int32_t row) const {
    return checkEffectEnableAtColumnRow(column, row);
}

// One cell that can be struck is enough. Both zone ends are included, and a row outside the zone
// gives false through the cell check.
bool EliminatePropUseControl::checkHorPropEnalbeAtRow(std::int32_t row) const {
    const BoardGlobals& g = level.boardGlobals();
    for (std::int32_t c = g.MZ_StartColumn; c <= g.MZ_EndColumn; ++c) {
        if (checkEffectEnableAtColumnRow(c, row)) {
            return true;
        }
    }
    return false;
}

bool EliminatePropUseControl::checkVerPropEnalbeAtColumn(std::int32_t column) const {
    const BoardGlobals& g = level.boardGlobals();
    for (std::int32_t r = g.MZ_StartRow; r <= g.MZ_EndRow; ++r) {
        if (checkEffectEnableAtColumnRow(column, r)) {
            return true;
        }
    }
    return false;
}

// ---- Aiming ----

void EliminatePropUseControl::useHammerMatchAtColumnRow(std::int32_t column, std::int32_t row) {
    // Aiming again before the next update replaces the earlier cell. No target check is made here.
    hammerMatchPos = CoordinateInt(column, row);
    // Without this step hasPending could go on answering false from the idle count it remembers.
    ++aims_;
}

void EliminatePropUseControl::useCrossMatchAtColumnRow(std::int32_t column, std::int32_t row) {
    crossMatchPos = CoordinateInt(column, row);
    ++aims_;
}

void EliminatePropUseControl::useBombPropAtColumnRow(std::int32_t column, std::int32_t row) {
    bombPropMatchPos = CoordinateInt(column, row);
    ++aims_;
}

void EliminatePropUseControl::useHorPropAtRow(std::int32_t row) {
    // With a first zone column of 2, aiming at row 5 stores (2, 5).
    horPropMatchPos = CoordinateInt(level.boardGlobals().MZ_StartColumn, row);
    ++aims_;
}

void EliminatePropUseControl::useVerPropAtColumn(std::int32_t column, bool upward) {
    const BoardGlobals& g = level.boardGlobals();
    // With zone rows 0 to 8, column 3 is stored as (3, 0) for upward and (3, 8) otherwise.
    verPropMatchPos = CoordinateInt(column, upward ? g.MZ_StartRow : g.MZ_EndRow);
    ++aims_;
}

// Adds to the pending list without emptying it first. The reference returned is to the member list
// itself, which handleRandomPropMatch empties, so callers that need the cells later must copy
// them.
const std::vector<CoordinateInt>& EliminatePropUseControl::useRandomMatchProp() {
    FishControl& fish = matchControl.getFishControl();
    const std::vector<CoordinateInt> noExclusions;
    const float wait = level.config().Cof_UsePropRandomMatchWaitTime;
    for (std::int32_t i = 0; i < kRandomPropTargets; ++i) {
        // Made anew for each pick, because findTargetPos writes its result into it.
        FishFlyInfo info(PiecesType::PiecesType_None, FishMixType::FishMix_None, -1, -1);
        const CoordinateInt target = fish.findTargetPos(info, noExclusions);
        // A failed pick does not end the loop; the remaining ones are still tried.
        if (!isPending(target)) {
            continue;
        }
        randomMatchPosList.push_back(target);
        ++aims_;
        // The mark keeps the next choice off this cell; the strike gives it back.
        fish.strikeTargetPos(target.column, target.row, wait);
    }
    return randomMatchPosList;
}

// ---- Setting props off ----

void EliminatePropUseControl::handleHammerMatch() {
    const CoordinateInt pos = hammerMatchPos;
    // Cleared before the effect starts, so an aim made while the effect runs would not be wiped.
    // The other single-cell handlers keep the same order.
    hammerMatchPos = CoordinateInt();
    // The hammer's way makes a plain piece it hits pass the hit on to its neighbours.
    const MatchInfoDef matchInfo(MatchTypeEnum::MatchType_None, MatchWayEnum::MatchWay_HammerProp);
    matchControl.fixedPosHappenEffectMatch(matchInfo, pos.column, pos.row, false);
}

void EliminatePropUseControl::handleCrossMatch() {
    const CoordinateInt pos = crossMatchPos;
    crossMatchPos = CoordinateInt();
    const MatchInfoDef matchInfo(MatchTypeEnum::MatchType_None, MatchWayEnum::MatchWay_CrossProp);
    // The centre gets its own hit first, then the row and the column run from it. The three calls
    // carry the same way, which ties them to one prop.
    matchControl.fixedPosHappenEffectMatch(matchInfo, pos.column, pos.row, false);
    matchControl.effectHorizontalPiecesMatch(pos.column, pos.row, EffectSwapEnum::EffectSwap_None,
                                             MatchWayEnum::MatchWay_CrossProp);
    matchControl.effectVerticalPiecesMatch(pos.column, pos.row, EffectSwapEnum::EffectSwap_None,
                                           MatchWayEnum::MatchWay_CrossProp);
}

void EliminatePropUseControl::handleBombPropMatch() {
    const CoordinateInt pos = bombPropMatchPos;
    bombPropMatchPos = CoordinateInt();
    matchControl.effectBombPropMatch(pos.column, pos.row);  // its blast posts the prop's messages
}

void EliminatePropUseControl::handleRandomPropMatch() {
    // Built before the list is emptied, and with the same wait setting that useRandomMatchProp
    // gives to strikeTargetPos, so marks and strike run on one time.
    matchControl.increaseDelayMatch(std::make_unique<RandomPropMatchDelay>(
        randomMatchPosList, level.config().Cof_UsePropRandomMatchWaitTime, level.uuidCreator()));
    randomMatchPosList.clear();
}

void EliminatePropUseControl::handleHorPropMatch() {
    const CoordinateInt pos = horPropMatchPos;
    horPropMatchPos = CoordinateInt();
    const MatchInfoDef matchInfo(MatchTypeEnum::MatchType_None, MatchWayEnum::MatchWay_LineProp);
    // The first cell of the row is hit by itself, then the line runs from it.
    matchControl.fixedPosHappenEffectMatch(matchInfo, pos.column, pos.row, false);
    matchControl.effectHorizontalPiecesMatch(pos.column, pos.row, EffectSwapEnum::EffectSwap_None,
                                             MatchWayEnum::MatchWay_LineProp);
}

void EliminatePropUseControl::handleVerPropMatch() {
    const CoordinateInt pos = verPropMatchPos;
    verPropMatchPos = CoordinateInt();
    const MatchInfoDef matchInfo(MatchTypeEnum::MatchType_None, MatchWayEnum::MatchWay_LineProp);
    matchControl.fixedPosHappenEffectMatch(matchInfo, pos.column, pos.row, false);
    // Runs from the end of the column that useVerPropAtColumn stored, so the direction was settled
    // while aiming.
    matchControl.effectVerticalPiecesMatch(pos.column, pos.row, EffectSwapEnum::EffectSwap_None,
                                           MatchWayEnum::MatchWay_LineProp);
}

}  // namespace m3
