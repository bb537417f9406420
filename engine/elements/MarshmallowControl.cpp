/*
 * Decides after consumed moves whether marshmallow grows, creates the new lump or net, and times
 * its growth. Moves are counted in happenConsumeStep; the settle check in afterHandleComplete
 * normally makes the decision and the growth together, while a growth decided early by a second
 * move is left as a flag for update to carry out. startGrowing locks the new item and files it in
 * diffusingMarshmallowList, and update later unlocks it. The turn is held by the wait time and the
 * pending flag.
 */
#include "engine/elements/MarshmallowControl.h"

#include "engine/board/MatchDataPool.h"
#include "engine/board/MatchDefine.h"
#include "engine/core/EngineContext.h"
#include "engine/core/EngineMessages.h"
#include "engine/core/MatchConfig.h"
#include "engine/core/MsgDispatch.h"
#include "engine/items/ItemMarshmallowLump.h"
#include "engine/items/ItemMarshmallowNet.h"

#include <cstddef>

namespace m3 {

namespace {

// The draw of 0..99 from which the lump spread is tried first.
constexpr std::int32_t kSpreadFirstFrom = 51;

ItemMarshmallowLump* asLump(const BlockRef<BlockBase>& ref) {
    BlockBase* block = ref.get();
    if (block == nullptr || block->BlockType != BlockTypeEnum::Block_Item ||
        static_cast<ItemBase*>(block)->ItemType != ItemTypeEnum::ItemType_Marshmallow_Lump) {
        return nullptr;
    }
    return static_cast<ItemMarshmallowLump*>(block);
}

// Lumps and nets each have their own IsGrowing field, so the item type picks the cast; other items
// are left untouched.
void setMarshmallowGrowing(ItemBase& item, bool growing) {
    if (item.ItemType == ItemTypeEnum::ItemType_Marshmallow_Lump) {
        static_cast<ItemMarshmallowLump&>(item).IsGrowing = growing;
    } else if (item.ItemType == ItemTypeEnum::ItemType_Marshmallow_Net) {
        static_cast<ItemMarshmallowNet&>(item).IsGrowing = growing;
    }
}

}  // namespace

void MarshmallowControl::happenConsumeStep() {
    // A second move before the settle check (swapping while matching) decides at once.
    if (++usedStep > 1) {
        checkNeedDiffusion();
    }
}

// Returns true only when something grew. Clearing usedStep means that another settle check without
// a new move returns at once, so one move cannot feed a chain of growths.
bool MarshmallowControl::afterHandleComplete() {
    if (usedStep == 0) {
        return false;
    }
    checkNeedDiffusion();
    usedStep = 0;
    if (!marshmallowNeedDiffusion) {
        return false;
    }
    const bool grew = tryCreateMarshmallow();
    // Cleared even when no cell was available: a failed growth is dropped, not carried into the
    // next turn.
    marshmallowNeedDiffusion = false;
    return grew;
}

void MarshmallowControl::update(float dTime) {
    if (waitMarshmallowDiffusionTime > 0.0f) {
        waitMarshmallowDiffusionTime -= dTime;
    }
    // Entries still running are moved to the front and the tail is cut off, so the list keeps its
    // order. With 0.5 s to go and steps of 0.2 s, an entry is left with 0.3, then 0.1, and is
    // released on the third update.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < diffusingMarshmallowList.size(); ++i) {
        auto& [item, time] = diffusingMarshmallowList[i];
        const float left = time - dTime;
        if (time > 0.0f) {
            time = left;
        }
        if (left <= 0.0f) {
            // An item that has gone from the board in the meantime yields null; its entry is
            // dropped with nothing to unlock. For a live one this undoes the single lock taken in
            // startGrowing.
            if (ItemBase* grown = item.get()) {
                grown->decreaseBeMatchLock();
                setMarshmallowGrowing(*grown, false);
            }
            continue;
        }
        diffusingMarshmallowList[kept++] = std::move(diffusingMarshmallowList[i]);
    }
    diffusingMarshmallowList.resize(kept);
    // Runs after the countdown because a growth appends to the list compacted above, and so that
    // the new item keeps its full time instead of losing this frame's dTime.
    if (marshmallowNeedDiffusion) {
        tryCreateMarshmallow();
        marshmallowNeedDiffusion = false;
    }
    sleepIfIdle(level.elementsRecorded());
}

bool MarshmallowControl::isUpdateIdle() const {
    return !(waitMarshmallowDiffusionTime > 0.0f) && diffusingMarshmallowList.empty() &&
           !marshmallowNeedDiffusion;
}

bool MarshmallowControl::handleComplete() {
    // The list of locked items needs no test here: startGrowing raises the wait to at least the
    // lock time and both run down by the same dTime, so no lock outlasts the wait.
    return !marshmallowNeedDiffusion && waitMarshmallowDiffusionTime <= 0.0f;
}

void MarshmallowControl::setDiffusionWaitTime(float t) {
    if (t > waitMarshmallowDiffusionTime) {
        waitMarshmallowDiffusionTime = t;
        wake();
    }
}

// Reading the damage and creation marks also uses them up, so each suppresses one decision. After
// a second move has consumed them, a later check in the same turn can still ask for growth.
void MarshmallowControl::checkNeedDiffusion() {
    // Marshmallow hit or made this turn: no growth.
    if (level.HadMarshmallowMatched || level.CreateMarshmallowNum > 0) {
        level.HadMarshmallowMatched = false;
        level.CreateMarshmallowNum = 0;
        return;
    }
    marshmallowNeedDiffusion = true;
    wake();
}

// Says nothing about the bottom layer, because a net forms on a cell whose bottom layer already
// holds the lump. checkCreateNewLevel1 adds that test for spreading.
bool MarshmallowControl::marshmallowCouldCreateAtColumnRow(std::int32_t column, std::int32_t row) const {
    if (!level.isMatchZoneColumnRow(column, row, true) || level.isUnderCurtain(column, row)) {
        return false;
    }
    const Pieces* piece = level.getPiecesWithPos(column, row);
    if (piece == nullptr || !piece->isMatchStateNone() || !piece->isDropStateNone() || piece->BeInSwapping ||
        piece->BeInCombining || piece->isBeEffectMatchLocked() || piece->isCollectionTypePieces()) {
        return false;
    }
    const MatchItem* stack = level.getItemsAtColumnRow(column, row);
    return stack != nullptr && !stack->isHaveTopOrderItem();
}

// Without lumps it returns before drawing, which leaves the random stream where it was. Otherwise
// draws 51 to 99 (49 of 100) try the spread first and 0 to 50 the net; the short-circuit keeps it
// to one growth per call.
bool MarshmallowControl::tryCreateMarshmallow() {
    const auto* lumps = level.getElementList(MyElement::Ele_Marshmallow_Lump);
    if (lumps == nullptr || lumps->empty()) {
        return false;
    }
    // One draw decides which growth is tried first; the other is the fallback.
    if (level.RandomInt(0, 99) >= kSpreadFirstFrom) {
        return checkCreateNewLevel1() || checkCreateNewLevel2();
    }
    return checkCreateNewLevel2() || checkCreateNewLevel1();
}

// Every item passed here must be newly created: the lock count goes up by one and comes down once,
// when the entry filed below runs out.
void MarshmallowControl::startGrowing(ItemBase& item) {
    const float spread = level.config().Cof_Time_MarshmallowSpread;
    item.increaseBeMatchLock();
    setMarshmallowGrowing(item, true);
    setDiffusionWaitTime(spread);
    diffusingMarshmallowList.emplace_back(BlockRef<ItemBase>(&item), spread);
    wake();
}

bool MarshmallowControl::checkCreateNewLevel1() {
    const auto* lumps = level.getElementList(MyElement::Ele_Marshmallow_Lump);
    if (lumps == nullptr) {
        return false;
    }
    // Only lumps in play and not under a curtain can spread. The list is used again below to find
    // which lump the new one came from.
    sources.clear();
    for (const BlockRef<BlockBase>& ref : *lumps) {
        const ItemMarshmallowLump* lump = asLump(ref);
        if (lump != nullptr && level.isMatchZoneColumnRow(lump->Column, lump->Row, true) &&
            !level.isUnderCurtain(lump->Column, lump->Row)) {
            sources.emplace_back(lump->Column, lump->Row);
        }
    }
    neighbours.clear();
    level.getMultipleRoundPos(sources, neighbours, level.ExistFenceThisRound);
    // Filters in place and in order, so the index drawn below refers to a usable cell. When none
    // is left, no number is drawn and the caller may try the other growth.
    std::size_t kept = 0;
    for (const CoordinateInt& cell : neighbours) {
        // A cell whose bottom layer is taken (ice, a lump out of play) keeps it: a lump there
        // would push that item off the board while it stays registered.
        const MatchItem* stack = level.getItemsAtColumnRow(cell.column, cell.row);
        if (marshmallowCouldCreateAtColumnRow(cell.column, cell.row) && stack != nullptr &&
            !stack->isHaveBottomOrderItem()) {
            neighbours[kept++] = cell;
        }
    }
    neighbours.resize(kept);
    if (neighbours.empty()) {
        return false;
    }
    const CoordinateInt at = neighbours[static_cast<std::size_t>(
        level.RandomInt(0, static_cast<std::int32_t>(neighbours.size()) - 1))];
    ItemBase* lump =
        level.createElementAtColumnRow(at.column, at.row, MyElement::Ele_Marshmallow_Lump, 1, 0, 0, 0, 0);
    if (lump == nullptr) {
        return false;
    }
    startGrowing(*lump);
    if (level.NeedRemoveAllMarshmallow) {
        // Every lump counts for a clear-all mission, the new ones too.
        level.missionTargetList[MissionTypeEnum::Mission_Marshmallow] += 1;
    }
    // Names one lump as the origin for the message. With several adjoining lumps the first in
    // FourCoorDirectionList order wins; if no neighbour is among the sources, the message carries
    // a null source.
    ItemBase* source = nullptr;
    for (const CoordinateInt& direction : MatchDefine::FourCoorDirectionList) {
        const CoordinateInt next(at.column + direction.column, at.row + direction.row);
        if (!level.isMatchZoneColumnRow(next.column, next.row, true) ||
            !MatchDataPool::isContainCoordinate(sources, next)) {
            continue;
        }
        const MatchItem* stack = level.getItemsAtColumnRow(next.column, next.row);
        source = stack != nullptr ? stack->getBottomOrderItem() : nullptr;
        break;
    }
    MsgMarshmallowSpread msg;
    msg.sourceItem = source;
    msg.newMarshmallow = lump;
    level.context().msgDispatch().postMsg(msg.MsgType, msg);
    return true;
}

bool MarshmallowControl::checkCreateNewLevel2() {
    const auto* lumps = level.getElementList(MyElement::Ele_Marshmallow_Lump);
    if (lumps == nullptr || lumps->empty()) {
        return false;
    }
    const auto n = static_cast<std::int32_t>(lumps->size());
    // A circular scan from a random start visits each entry at most once: with 4 lumps and index 3
    // the order is 3, 0, 1, 2. Lumps that fail the cell test are passed over.
    const std::int32_t index = level.RandomInt(0, n - 1);
    for (std::int32_t step = 0; step < n; ++step) {
        const ItemMarshmallowLump* lump = asLump((*lumps)[static_cast<std::size_t>((index + step) % n)]);
        if (lump == nullptr || !marshmallowCouldCreateAtColumnRow(lump->Column, lump->Row)) {
            continue;
        }
        ItemBase* net = level.createElementAtColumnRow(lump->Column, lump->Row,
                                                       MyElement::Ele_Marshmallow_Net, 1, 0, 0, 0, 0);
        // A failed creation ends the scan without trying the remaining lumps; the spread can still
        // follow if the net was tried first.
        if (net == nullptr) {
            return false;
        }
        startGrowing(*net);
        MsgMarshmallowGrow msg;
        msg.marshmallow = net;
        level.context().msgDispatch().postMsg(msg.MsgType, msg);
        return true;
    }
    return false;
}

}  // namespace m3
