/*
 * Strengthens or restores elements the level already knows: hard stones, mushrooms and lamps go
 * up, eggs are frozen, and lost fences are put back. Hard stones and mushrooms are found by a
 * fresh scan of the element list for each raise, while lamps, eggs and fences are first gathered
 * as candidates and then drawn out one by one. Each skillHandle runs its worker between the base
 * check and a message that points at the affected elements. Eggs have a second entry point,
 * skillRestore, which counts their freeze down again.
 */
#include "engine/skills/SkillHandlerRaise.h"

#include "engine/board/FenceRecord.h"
#include "engine/board/MatchDataPool.h"
#include "engine/board/MatchItem.h"
#include "engine/core/EngineContext.h"
#include "engine/core/EngineMessages.h"
#include "engine/core/MatchConfig.h"
#include "engine/core/MsgDispatch.h"
#include "engine/items/ItemEgg.h"
#include "engine/items/ItemFence.h"
#include "engine/items/ItemHardStone.h"
#include "engine/items/ItemLamp.h"
#include "engine/items/ItemMushroom.h"

#include <limits>

namespace m3 {

namespace {

constexpr std::int32_t kHardStoneTopLevel = 5;

// A random start in the registry list of the kind, then the first entry going round that
// qualifies; null when none does (one draw whenever the list is not empty).
template <class Item, class Qualifies>
Item* scanRegistry(MatchDataPool& level, MyElement kind, Qualifies qualifies) {
    // The entry found depends on the gaps before it, so the draw is not even. If only entries 0
    // and 4 of five qualify, starts 1 to 4 all end at entry 4 and only start 0 picks entry 0.
    const auto* list = level.getElementList(kind);
    if (list == nullptr || list->empty()) {
        return nullptr;
    }
    const auto count = static_cast<std::int32_t>(list->size());
    const std::int32_t start = level.RandomInt(0, count - 1);
    for (std::int32_t i = 0; i < count; ++i) {
        // The remainder wraps the walk round the end: with five entries and start 3 the order is
        // 3, 4, 0, 1, 2, so each entry is looked at once at most.
        auto* item = static_cast<Item*>((*list)[static_cast<std::size_t>((start + i) % count)].get());
        if (item != nullptr && qualifies(*item)) {
            return item;
        }
    }
    return nullptr;
}

template <class Item>
void registryItems(const MatchDataPool& level, MyElement kind, std::vector<Item*>& out) {
    out.clear();
    if (const auto* list = level.getElementList(kind)) {
        for (const BlockRef<BlockBase>& ref : *list) {
            // Empty references are left out because the callers read a null from randomTakeOut as
            // the end of the candidates, and the lamp filter dereferences each entry.
            if (ref) {
                out.push_back(static_cast<Item*>(ref.get()));
            }
        }
    }
}

// The factory's side code of a fence on the side a unit step points to; 0 for no side.
std::int32_t fenceSideCode(CoordinateInt side) {
    // Only the four unit steps have a code. A diagonal, a zero step or a longer one such as (2, 0)
    // gives 0, which repairFence uses to discard a record.
    if (side.equal(1, 0)) return 1;
    if (side.equal(0, -1)) return 2;
    if (side.equal(-1, 0)) return 3;
    if (side.equal(0, 1)) return 4;
    return 0;
}

}  // namespace

// ---- Hard stone ----

SkillHandlerHardStone::SkillHandlerHardStone(MatchDataPool& level, std::int32_t fixedHandleStep,
                                             std::int32_t maxAffectCount_)
    : SkillHandlerBase(SkillTypeEnum::SkillType_Upgrade_HardStone, level, fixedHandleStep),
      maxAffectCount(maxAffectCount_) {}

// Level 4 is the highest that still qualifies, so a raise by one cannot pass the top level.
ItemHardStone* SkillHandlerHardStone::randomEnableHardStone() {
    return scanRegistry<ItemHardStone>(level, MyElement::Ele_HardStone, [](const ItemHardStone& stone) {
        return stone.ItemLevel() <= kHardStoneTopLevel - 1;
    });
}

// Nothing is taken out between draws, so one stone can be raised several times in a firing and is
// then listed once per raise. A lone stone at level 2 with a maxAffectCount of 5 goes to level 5
// in three raises, after which the scan finds nothing and the loop ends.
void SkillHandlerHardStone::upgradeHardStone() {
    while (static_cast<std::int32_t>(upgradeHardStoneList.size()) < maxAffectCount) {
        ItemHardStone* stone = randomEnableHardStone();
        if (stone == nullptr) {
            break;
        }
        stone->setItemLevel(stone->ItemLevel() + 1);
        upgradeHardStoneList.push_back(stone);
    }
}

bool SkillHandlerHardStone::skillHandle(float& needTime) {
    if (!SkillHandlerBase::skillHandle(needTime)) {
        return false;
    }
    // upgradeHardStone measures this list against maxAffectCount, so leftovers would reduce the
    // number of raises.
    upgradeHardStoneList.clear();
    upgradeHardStone();
    MsgSkillHardStoneUpgrade msg;
    msg.success = !upgradeHardStoneList.empty();
    msg.upgradeHardStoneList = &upgradeHardStoneList;
    level.context().msgDispatch().postMsg(msg.MsgType, msg);
    upgradeHardStoneList.clear();
    // Uses the success noted in the message, since the list itself is already empty here.
    needTime = waitFor(msg.success, level.config().Cof_Time_Skill_HardStoneUpgrade);
    return true;
}

// ---- Mushroom ----

SkillHandlerMushroom::SkillHandlerMushroom(MatchDataPool& level, std::int32_t fixedHandleStep,
                                           std::int32_t maxAffectCount_)
    : SkillHandlerBase(SkillTypeEnum::SkillType_Upgrade_Mushroom, level, fixedHandleStep),
      maxAffectCount(maxAffectCount_) {}

// Only level 1 qualifies. A mushroom raised to 2 drops out of the next scan, so unlike a hard
// stone it goes up once per firing at most.
ItemMushroom* SkillHandlerMushroom::randomEnableMushroom() {
    return scanRegistry<ItemMushroom>(level, MyElement::Ele_Mushroom,
                                      [](const ItemMushroom& mushroom) { return mushroom.ItemLevel() == 1; });
}

void SkillHandlerMushroom::upgradeMushroom() {
    while (static_cast<std::int32_t>(upgradeMushroomList.size()) < maxAffectCount) {
        ItemMushroom* mushroom = randomEnableMushroom();
        if (mushroom == nullptr) {
            break;
        }
        mushroom->setItemLevel(mushroom->ItemLevel() + 1);
        upgradeMushroomList.push_back(mushroom);
    }
}

bool SkillHandlerMushroom::skillHandle(float& needTime) {
    if (!SkillHandlerBase::skillHandle(needTime)) {
        return false;
    }
    upgradeMushroomList.clear();
    upgradeMushroom();
    MsgSkillMushroomUpgrade msg;
    msg.success = !upgradeMushroomList.empty();
    msg.upgradeMushroomList = &upgradeMushroomList;
    level.context().msgDispatch().postMsg(msg.MsgType, msg);
    upgradeMushroomList.clear();
    needTime = waitFor(msg.success, level.config().Cof_Time_Skill_MushroomUpgrade);
    return true;
}

// ---- Lamp ----

SkillHandlerLamp::SkillHandlerLamp(MatchDataPool& level, std::int32_t fixedHandleStep,
                                   std::int32_t maxAffectCount_)
    : SkillHandlerBase(SkillTypeEnum::SkillType_Upgrade_Lamp, level, fixedHandleStep),
      maxAffectCount(maxAffectCount_) {}

void SkillHandlerLamp::upgradeLamp() {
    registryItems(level, MyElement::Ele_Lamp, candidates_);
    // Lamps above level 1 are filtered out once, before the draws; this is enough because a drawn
    // lamp leaves the candidates and is not tested again.
    std::erase_if(candidates_, [](const ItemLamp* lamp) { return lamp->ItemLevel() > 1; });
    while (static_cast<std::int32_t>(upgradeLampList.size()) < maxAffectCount) {
        ItemLamp* lamp = randomTakeOut(candidates_);
        if (lamp == nullptr) {
            break;
        }
        lamp->tryUpgrade();
        // The recovery countdown starts afresh for each drawn lamp, along with the upgrade.
        lamp->resetRecoverCountDown();
        upgradeLampList.push_back(lamp);
    }
    candidates_.clear();
}

bool SkillHandlerLamp::skillHandle(float& needTime) {
    if (!SkillHandlerBase::skillHandle(needTime)) {
        return false;
    }
    upgradeLampList.clear();
    upgradeLamp();
    MsgSkillLampUpgrade msg;
    msg.success = !upgradeLampList.empty();
    msg.upgradeLampList = &upgradeLampList;
    level.context().msgDispatch().postMsg(msg.MsgType, msg);
    upgradeLampList.clear();
    needTime = waitFor(msg.success, level.config().Cof_Time_Skill_LampUpgrade);
    return true;
}

// ---- Egg ----

SkillHandlerEgg::SkillHandlerEgg(MatchDataPool& level, std::int32_t fixedHandleStep,
                                 std::int32_t maxAffectCount_, std::int32_t freezeRound_)
    : SkillHandlerBase(SkillTypeEnum::SkillType_Freeze_Egg, level, fixedHandleStep),
      maxAffectCount(maxAffectCount_),
      freezeRound(freezeRound_) {}

// Eggs that are already frozen can be drawn too. Their remaining rounds are then overwritten, not
// added to.
void SkillHandlerEgg::freezeEgg() {
    registryItems(level, MyElement::Ele_Egg, candidates_);
    while (static_cast<std::int32_t>(freezeEggList.size()) < maxAffectCount) {
        ItemEgg* egg = randomTakeOut(candidates_);
        if (egg == nullptr) {
            break;
        }
        // Stored one higher than the setting: a freezeRound of 2 gives 3, which reaches 0 on the
        // third call of skillRestore. The largest value is kept as it is, since adding 1 would
        // overflow.
        egg->FreezeRound =
            freezeRound < std::numeric_limits<std::int32_t>::max() ? freezeRound + 1 : freezeRound;
        freezeEggList.push_back(egg);
    }
    candidates_.clear();
}

bool SkillHandlerEgg::skillHandle(float& needTime) {
    if (!SkillHandlerBase::skillHandle(needTime)) {
        return false;
    }
    freezeEggList.clear();
    freezeEgg();
    MsgSkillFreezeEgg msg;
    msg.success = !freezeEggList.empty();
    msg.freezeEggList = &freezeEggList;
    level.context().msgDispatch().postMsg(msg.MsgType, msg);
    freezeEggList.clear();
    needTime = waitFor(msg.success, level.config().Cof_Time_Skill_FreezeEgg);
    return true;
}

// Does not go through the base check, so it works independently of the skill's own firing. When
// there is no egg or none is frozen, it returns false, posts nothing and leaves needTime alone.
bool SkillHandlerEgg::skillRestore(float& needTime) {
    const auto* eggs = level.getElementList(MyElement::Ele_Egg);
    if (eggs == nullptr || eggs->empty()) {
        return false;
    }
    restoreEggList.clear();
    for (const BlockRef<BlockBase>& ref : *eggs) {
        auto* egg = static_cast<ItemEgg*>(ref.get());
        // Eggs at 0 are passed over, so the count does not go negative.
        if (egg != nullptr && egg->FreezeRound > 0) {
            --egg->FreezeRound;
            // The list holds each egg that was counted down, not just the thawed ones. A receiver
            // can tell them apart by FreezeRound, which is 0 for an egg whose freeze has just run
            // out.
            restoreEggList.push_back(egg);
        }
    }
    if (restoreEggList.empty()) {
        return false;
    }
    MsgRestoreFreezeEgg msg;
    msg.restoreEggList = &restoreEggList;
    level.context().msgDispatch().postMsg(msg.MsgType, msg);
    restoreEggList.clear();
    needTime = level.config().Cof_Time_Skill_RestoreEgg;
    return true;
}

// ---- Fence ----

SkillHandlerFence::SkillHandlerFence(MatchDataPool& level, std::int32_t fixedHandleStep,
                                     std::int32_t maxAffectCount_)
    : SkillHandlerBase(SkillTypeEnum::SkillType_Repair_Fence, level, fixedHandleStep),
      maxAffectCount(maxAffectCount_) {}

// Compares the level's fence records with the board and rebuilds missing fences at random. A
// record qualifies if its cell has a MatchItem, its side has a code and no fence stands on that
// side now.
void SkillHandlerFence::repairFence() {
    candidates_.clear();
    for (const FenceRecord& record : level.fenceRecordList) {
        const MatchItem* items = level.getItemsAtColumnRow(record.column, record.row);
        if (items != nullptr && fenceSideCode(record.posType) != 0 &&
            !items->isHaveItemFence(record.posType)) {
            // The candidates are addresses inside fenceRecordList, so that list must not be
            // changed until they are cleared below.
            candidates_.push_back(&record);
        }
    }
    while (static_cast<std::int32_t>(repairedFenceList.size()) < maxAffectCount) {
        const FenceRecord* record = randomTakeOut(candidates_);
        if (record == nullptr) {
            break;
        }
        ItemBase* made = level.createElementAtColumnRow(record->column, record->row, MyElement::Ele_Fence, 1,
                                                        fenceSideCode(record->posType), 1, 0, 0);
        // A record whose fence could not be made is used up without counting, so the loop goes on
        // to another one until the limit is met or the candidates run out.
        if (made != nullptr) {
            repairedFenceList.push_back(static_cast<ItemFence*>(made));
        }
    }
    candidates_.clear();
}

bool SkillHandlerFence::skillHandle(float& needTime) {
    if (!SkillHandlerBase::skillHandle(needTime)) {
        return false;
    }
    repairedFenceList.clear();
    repairFence();
    MsgSkillRepairFence msg;
    msg.success = !repairedFenceList.empty();
    msg.repairedFenceList = &repairedFenceList;
    // The fences are already on the board when receivers get the list.
    level.context().msgDispatch().postMsg(msg.MsgType, msg);
    repairedFenceList.clear();
    needTime = waitFor(msg.success, level.config().Cof_Time_Skill_RepairFence);
    return true;
}

}  // namespace m3
