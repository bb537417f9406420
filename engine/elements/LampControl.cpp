/*
 * Counts lamps down after consumed moves, upgrades those whose countdown has run out and locks
 * them against hits for a while. The check runs from afterHandleComplete or, once a second move
 * comes before the settle, from update. An upgrade starts two separate timers, the wait of the
 * turn and a lock for each lamp, and update runs both down.
 */
#include "engine/elements/LampControl.h"

#include "engine/board/MatchDataPool.h"
#include "engine/core/EngineContext.h"
#include "engine/core/EngineMessages.h"
#include "engine/core/MatchConfig.h"
#include "engine/core/MsgDispatch.h"
#include "engine/items/ItemLamp.h"

#include <cstddef>

namespace m3 {

namespace {

// The type checks have to come before the cast, which verifies nothing itself. A freed entry or
// another kind of block gives null.
ItemLamp* asLamp(const BlockRef<BlockBase>& ref) {
    BlockBase* block = ref.get();
    if (block == nullptr || block->BlockType != BlockTypeEnum::Block_Item ||
        static_cast<ItemBase*>(block)->ItemType != ItemTypeEnum::ItemType_Lamp) {
        return nullptr;
    }
    return static_cast<ItemLamp*>(block);
}

}  // namespace

void LampControl::happenConsumeStep() {
    // A second move before the settle check (swapping while matching) checks during matching.
    if (++usedStep > 1) {
        lampNeedUpgrade = true;
        wake();
    }
}

bool LampControl::afterHandleComplete() {
    if (usedStep == 0) {
        return false;
    }
    // However many moves were counted, this call runs a single check.
    usedStep = 0;
    return tryLampAutoUpgrade();
}

void LampControl::update(float dTime) {
    if (waitLampUpgradeTime > 0.0f) {
        waitLampUpgradeTime -= dTime;
    }
    std::size_t kept = 0;
    for (std::size_t i = 0; i < upgradingLampList.size(); ++i) {
        auto& [lamp, time] = upgradingLampList[i];
        const float left = time - dTime;
        if (time > 0.0f) {
            time = left;
        }
        if (left <= 0.0f) {
            // A lamp that is gone has nothing to unlock; its entry is dropped all the same.
            if (ItemLamp* item = lamp.get()) {
                item->decreaseBeMatchLock();
            }
            continue;
        }
        // Entries still locked move down over the finished ones, in order, and the resize cuts off
        // the tail. With three entries and the middle one done, the third lands in slot 1 and kept
        // ends at 2.
        upgradingLampList[kept++] = std::move(upgradingLampList[i]);
    }
    upgradingLampList.resize(kept);
    if (lampNeedUpgrade) {
        tryLampAutoUpgrade();
        lampNeedUpgrade = false;
    }
    sleepIfIdle(level.elementsRecorded());
}

bool LampControl::isUpdateIdle() const {
    return !(waitLampUpgradeTime > 0.0f) && upgradingLampList.empty() && !lampNeedUpgrade;
}

bool LampControl::handleComplete() {
    return !lampNeedUpgrade && waitLampUpgradeTime <= 0.0f;
}

bool LampControl::tryLampAutoUpgrade() {
    happenUpgradeList.clear();
    const auto* lamps = level.getElementList(MyElement::Ele_Lamp);
    if (lamps == nullptr || lamps->empty()) {
        return false;
    }
    const float lockTime = level.config().Cof_MatchTime_ItemLamp;
    for (const BlockRef<BlockBase>& ref : *lamps) {
        ItemLamp* lamp = asLamp(ref);
        if (lamp == nullptr || !level.isMatchZoneColumnRow(lamp->Column, lamp->Row, true) ||
            level.isUnderCurtain(lamp->Column, lamp->Row)) {
            continue;
        }
        // Lamps outside the zone or under a curtain were skipped above, so their countdown stands
        // still.
        lamp->decreaseRecoverCountDown();
        if (lamp->getRecoverCountDown() >= 1) {
            continue;
        }
        // Reset before the attempt, so a lamp that tryUpgrade turns down starts a new countdown
        // too.
        lamp->resetRecoverCountDown();
        if (lamp->tryUpgrade()) {
            happenUpgradeList.push_back(lamp);
            // The list entry added next is what makes update give this lock back, so the two lines
            // belong together.
            lamp->increaseBeMatchLock();
            upgradingLampList.emplace_back(BlockRef<ItemLamp>(lamp), lockTime);
            wake();
        }
    }
    if (happenUpgradeList.empty()) {
        return false;
    }
    waitLampUpgradeTime = level.config().Cof_Time_LampAutoUpgrade;
    wake();
    MsgLampAutoUpgrade msg;
    msg.itemLampUpgradeList = &happenUpgradeList;
    level.context().msgDispatch().postMsg(msg.MsgType, msg);
    happenUpgradeList.clear();
    return true;
}

}  // namespace m3
