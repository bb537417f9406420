/*
 * Places random bears under honey before the board starts and collects a bear once the honey on
 * top of it is broken. The update counts the hold down and then collects, while handleComplete
 * keeps the turn open as long as the hold runs or a bear still lies under broken honey. A strike
 * can hit the honey of the current zone by itself; it sets the hold, and the bears it uncovers are
 * collected by the later updates.
 */
#include "engine/elements/BearInHoneyControl.h"

#include "engine/board/MatchDataPool.h"
#include "engine/core/EngineContext.h"
#include "engine/core/EngineMessages.h"
#include "engine/core/MatchConfig.h"
#include "engine/core/MsgDispatch.h"
#include "engine/core/ObjectCache.h"
#include "engine/items/ItemBearInHoney.h"
#include "engine/items/ItemHoney.h"
#include "engine/match/MatchControl.h"
#include "engine/match/MatchControlHost.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

namespace m3 {

namespace {

// Below this the hold counts as over (float countdown noise).
constexpr float kHoldEpsilon = 0.0001f;

// The caller must pass the item type that belongs to T, because the final cast rests on that
// comparison alone.
template <class T>
T* asItem(const BlockRef<BlockBase>& ref, ItemTypeEnum type) {
    BlockBase* block = ref.get();
    if (block == nullptr || block->BlockType != BlockTypeEnum::Block_Item ||
        static_cast<ItemBase*>(block)->ItemType != type) {
        return nullptr;
    }
    return static_cast<T*>(block);
}

// The honey over a bear is broken: at level 0, still on the board in its matching time.
bool isUnderBrokenHoney(const MatchDataPool& level, const ItemBase& bear) {
    const MatchItem* stack = level.getItemsAtColumnRow(bear.Column, bear.Row);
    // Only the top item is looked at, so a bear with no honey left above it, or with another item
    // on top, does not count.
    const ItemBase* top = stack != nullptr ? stack->getTopOrderItem() : nullptr;
    return top != nullptr && top->ItemType == ItemTypeEnum::ItemType_Honey && top->ItemLevel() == 0;
}

}  // namespace

void BearInHoneyControl::readyBeforeInitChessBoard() {
    randomCreateHoneyBear();
}

void BearInHoneyControl::update(float dTime) {
    if (honeyAutoMatchWaitTime > kHoldEpsilon) {
        honeyAutoMatchWaitTime -= dTime;
    }
    checkBearCollect();
    sleepIfIdle(level.elementsRecorded());
}

// Both conditions are needed: a bear in the list may be uncovered in any frame, and a running hold
// would stop at its value if the control slept, leaving handleComplete false.
bool BearInHoneyControl::isUpdateIdle() const {
    return !(honeyAutoMatchWaitTime > kHoldEpsilon) && level.isElementListEmpty(MyElement::Ele_BearInHoney);
}

bool BearInHoneyControl::handleComplete() {
    if (honeyAutoMatchWaitTime > kHoldEpsilon) {
        return false;
    }
    const auto* bears = level.getElementList(MyElement::Ele_BearInHoney);
    if (bears == nullptr) {
        return true;
    }
    // Such a bear is one that the next checkBearCollect will take, so the turn may not end before
    // its score and mission count are in.
    for (const BlockRef<BlockBase>& ref : *bears) {
        const auto* bear = asItem<ItemBearInHoney>(ref, ItemTypeEnum::ItemType_BearInHoney);
        if (bear != nullptr && isUnderBrokenHoney(level, *bear)) {
            return false;
        }
    }
    return true;
}

void BearInHoneyControl::checkBearCollect() {
    auto* bears = level.recordElementMap.tryGet(MyElement::Ele_BearInHoney);
    if (bears == nullptr || bears->empty()) {
        return;
    }
    const MatchInfoDef collect(MatchTypeEnum::MatchType_None, MatchWayEnum::MatchWay_Normal);
    // By index: a collected bear leaves the list at once and the walk goes on with the next.
    std::size_t i = 0;
    while (i < bears->size()) {
        auto* bear = asItem<ItemBearInHoney>((*bears)[i], ItemTypeEnum::ItemType_BearInHoney);
        if (bear == nullptr || !isUnderBrokenHoney(level, *bear)) {
            ++i;
            continue;
        }
        // Score and mission are settled while the bear is still in the list and its state
        // unchanged. Without a host both are skipped, but the message is still posted and the bear
        // still leaves the list.
        if (matchHost_ != nullptr) {
            matchHost_->itemMatchGetScore(collect, *bear, bear->Column, bear->Row, 1);
            matchHost_->completeItemMatchMission(*bear, bear->Column, bear->Row, 1);
        }
        // The message object is shared through the cache, so it is filled right before posting and
        // reset right after, ready for its next use.
        MsgItemMatch& msg = level.context().objectCache().MsgItemMatch_;
        msg.matchItem = bear;
        msg.matchType = MatchTypeEnum::MatchType_None;
        level.context().msgDispatch().postMsg(msg.MsgType, msg);
        msg.Reset();
        bear->MatchState = MatchState::MatchState_MatchOver;
        // The erase comes last, since the bear was reached through this entry. The next bear moves
        // to index i, which is why i does not advance here.
        bears->erase(bears->begin() + static_cast<std::ptrdiff_t>(i));
    }
}

bool BearInHoneyControl::strikeHoneyAutoMatch() {
    const auto* honeys = level.getElementList(MyElement::Ele_Honey);
    if (!level.config().Cof_HoneyBearClearWhenComplete || honeys == nullptr || honeys->empty()) {
        return false;
    }
    recordAutoMatchHoneyList.clear();
    for (const BlockRef<BlockBase>& ref : *honeys) {
        auto* honey = asItem<ItemHoney>(ref, ItemTypeEnum::ItemType_Honey);
        // Honey already in a match is passed over, so it is not hit a second time.
        if (honey != nullptr && honey->isMatchStateNone() &&
            level.isMatchZoneColumnRow(honey->Column, honey->Row, true)) {
            recordAutoMatchHoneyList.push_back(honey);
        }
    }
    if (recordAutoMatchHoneyList.empty()) {
        return false;
    }
    // An automatic hit on a top-layer item takes every layer at once.
    const MatchInfoDef clear(MatchTypeEnum::MatchType_None, MatchWayEnum::MatchWay_Auto);
    // The hits run over the gathered list rather than the element list, so a hit that changes the
    // element list cannot disturb the walk.
    if (matchControl_ != nullptr) {
        for (ItemHoney* honey : recordAutoMatchHoneyList) {
            matchControl_->itemIntoMatchStart(*honey, clear);
        }
    }
    recordAutoMatchHoneyList.clear();
    // The hold starts even when there is no match control to deliver the hits, and true tells the
    // caller that the turn has to wait.
    honeyAutoMatchWaitTime = level.config().Cof_Time_HoneyAutoMatchDelay;
    wake();
    return true;
}

void BearInHoneyControl::randomCreateHoneyBear() {
    bool movedZone = false;
    for (std::size_t zone = 0; zone < level.multiCBRandomElementConfigList.size(); ++zone) {
        // Entries of one zone are added up and placed in one go: counts of 2 and 3 ask for 5
        // bears.
        std::int64_t count = 0;  // 64 bits: a sum of file values
        for (const MultiCBRandomEle& entry : level.multiCBRandomElementConfigList[zone]) {
            if (entry.type == MyElement::Ele_BearInHoney) {
                count += entry.count;
            }
        }
        if (count > 0) {
            level.changeFocusPoint(static_cast<std::int32_t>(zone));
            movedZone = true;
            randomCreateHoneyBearWithCount(count);
        }
    }
    // The top-up below places bears in the zone in focus, so the focus has to be back on zone 0
    // first.
    if (movedZone) {
        level.changeFocusPoint(0);
    }
    const std::int32_t* target = level.missionTargetList.tryGet(MissionTypeEnum::Mission_BearInHoney);
    const std::int32_t placed = level.getElementCount(MyElement::Ele_BearInHoney);
    // Tops the board up to the mission target, counting the bears already there: a target of 5
    // with 3 on the board asks for 2 more. A board at or above the target is left as it is.
    if (target != nullptr && placed < *target) {
        randomCreateHoneyBearWithCount(static_cast<std::int64_t>(*target) - placed);
    }
}

std::int64_t BearInHoneyControl::randomCreateHoneyBearWithCount(std::int64_t count) {
    if (count < 1) {
        return 0;
    }
    const auto* honeys = level.getElementList(MyElement::Ele_Honey);
    const std::size_t n = honeys != nullptr ? honeys->size() : 0;
    std::int64_t placed = 0;
    // With no honey the random range would be 0 to -1 and the modulo would divide by 0, so the
    // whole search is skipped and just the warning below remains.
    if (n > 0) {
        // Cells the level leaves empty or sets a piece on never take a bear.
        const BoardGlobals& g = level.boardGlobals();
        const std::int32_t width = std::max(g.TotalNumColumns, 0);
        std::vector<bool> excluded(
            static_cast<std::size_t>(width) * static_cast<std::size_t>(std::max(g.TotalNumRows, 0)), false);
        auto mark = [&](const CoordinateInt& at) {
            // Listed positions off the board are ignored, as they would index outside the mask.
            // This mask runs row by row: with a width of 9, column 2, row 3 is at 3 * 9 + 2 = 29.
            if (level.isValidColumnRow(at.column, at.row)) {
                excluded[static_cast<std::size_t>(at.row) * static_cast<std::size_t>(width) +
                         static_cast<std::size_t>(at.column)] = true;
            }
        };
        for (const CoordinateInt& at : level.recordEmptyList) mark(at);
        for (const CoordinateInt& at : level.recordWellSetPiecesPosList) mark(at);
        auto qualifies = [&](const ItemBase& honey) {
            const std::int32_t c = honey.Column;
            const std::int32_t r = honey.Row;
            // The validity test has to stay first, because the mask look-up in the same condition
            // relies on it.
            if (!level.isValidColumnRow(c, r) || !level.isMatchZoneColumnRow(c, r, false) ||
                excluded[static_cast<std::size_t>(r) * static_cast<std::size_t>(width) +
                         static_cast<std::size_t>(c)]) {
                return false;
            }
            const MatchItem* stack = level.getItemsAtColumnRow(c, r);
            return stack != nullptr && !stack->isHavePiecesOrderItem();
        };
        for (; placed < count; ++placed) {
            const auto start = static_cast<std::size_t>(level.RandomInt(0, static_cast<std::int32_t>(n) - 1));
            const ItemBase* chosen = nullptr;
            // One pass at most: with no qualifying honey left the placement ends.
            for (std::size_t step = 0; step < n && chosen == nullptr; ++step) {
                const auto* honey =
                    asItem<ItemHoney>((*honeys)[(start + step) % n], ItemTypeEnum::ItemType_Honey);
                if (honey != nullptr && qualifies(*honey)) {
                    chosen = honey;
                }
            }
            if (chosen == nullptr) {
                break;
            }
            level.createElementAtColumnRow(chosen->Column, chosen->Row, MyElement::Ele_BearInHoney, 1, 0, 0,
                                           0, 0);
        }
    }
    // Falling short is reported but does not stop the level; the caller gets the number really
    // placed.
    if (placed < count) {
        level.context().warn("bears in honey: placed " + std::to_string(placed) + " of " +
                             std::to_string(count) + "; too few free honey cells");
    }
    return placed;
}

}  // namespace m3
