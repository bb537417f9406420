/*
 * Finds jelly blocks whose derived control calls them ready, takes them out of the registry and
 * turns each into a timed blast queued with the match control. Control runs from triggerReady
 * through trigger to blockBombOver, which closes the blast on the block's cells. The global swap
 * lock spans that path: trigger raises it and blockBombOver lowers it, so the two have to pair up.
 * The derived control supplies the block kind, the readiness test and the start message.
 */
#include "engine/elements/JellyBlockControl.h"

#include "engine/board/MatchDataPool.h"
#include "engine/board/MatchItem.h"
#include "engine/core/MatchConfig.h"
#include "engine/items/ItemJellyBomb.h"
#include "engine/items/ItemJellyCake.h"
#include "engine/match/JellyBombBombMatchDelay.h"
#include "engine/match/JellyCakeBombMatchDelay.h"
#include "engine/match/MatchControl.h"

#include <memory>

namespace m3 {

namespace {

// Held matching until the explosion ends and hands the block back.
constexpr float kHeldMatchTime = 99999.0f;

void holdMatching(BlockBase& block) {
    block.MatchState = MatchState::MatchState_Matching;
    block.MatchProcessTime = kHeldMatchTime;
}

}  // namespace

template <class Item, class Record>
void JellyBlockControl<Item, Record>::update(float /*dTime*/) {
    if (level.config().Cof_JellyBombTriggerImmediately) {
        triggerReady();
    }
    sleepIfIdle(level.elementsRecorded());
}

template <class Item, class Record>
bool JellyBlockControl<Item, Record>::isUpdateIdle() const {
    return level.isElementListEmpty(blockKind());
}

template <class Item, class Record>
bool JellyBlockControl<Item, Record>::triggerReady() {
    const auto* list = level.getElementList(blockKind());
    bool triggered = false;
    // The search starts again from the front after each trigger, because trigger changes the list
    // being walked. That removal is also what ends the loop: a block left filed would be found
    // ready again.
    while (list != nullptr && !list->empty()) {
        Item* ready = nullptr;
        for (const BlockRef<BlockBase>& ref : *list) {
            auto* main = static_cast<Item*>(ref.get());
            if (main != nullptr && isReady(*main)) {
                ready = main;
                break;
            }
        }
        if (ready == nullptr) {
            return triggered;
        }
        trigger(*ready);  // takes it out of the list
        triggered = true;
        if (!level.config().Cof_JellyBombTriggerImmediately) {
            return true;  // one block per element-function pass
        }
    }
    return triggered;
}

template <class Item, class Record>
void JellyBlockControl<Item, Record>::trigger(Item& main) {
    holdMatching(main);
    level.removeElementRecord(main);
    // Refilled for each block and handed to postStart by reference, so its contents hold only
    // until the next trigger.
    otherList_.clear();
    for (const ItemMultiLinkRef& ref : main.getLinkedObject()) {
        if (auto* part = static_cast<Item*>(ref.get())) {
            otherList_.push_back(part);
            holdMatching(*part);
            level.removeElementRecord(*part);
        }
    }
    auto record = std::make_unique<Record>(
        main.Column, main.Row, main, level.config().Cof_JellyCakeBombMatchWaitTime, level.uuidCreator());
    // Jam only when all four cells hold it.
    bool allJam = true;
    for (const CoordinateInt& cell : record->cornerPosList) {
        const MatchItem* items = level.getItemsAtColumnRow(cell.column, cell.row);
        allJam = allJam && items != nullptr && items->isHaveFixedItem(MyElement::Ele_Jam);
    }
    // Has to be set before the record is moved into the match control below. One corner cell
    // without jam, or without items, has already cleared it.
    record->matchInfo.attackJam = allJam;
    // The lock is taken only when a queued explosion will give it back.
    if (matchControl_ != nullptr && matchControl_->increaseDelayMatch(std::move(record)) != nullptr) {
        level.increaseGlobalSwapLock();
    }
    postStart(main, otherList_);
}

template <class Item, class Record>
void JellyBlockControl<Item, Record>::blockBombOver(Item* main) {
    if (main != nullptr) {
        for (const ItemMultiLinkRef& ref : main->getAllObject()) {
            if (ItemMultiLink* part = ref.get()) {
                part->MatchState = MatchState::MatchState_MatchOver;
            }
        }
    }
    // Lowered even without a block, or the lock taken in trigger would never come back.
    level.decreaseGlobalSwapLock();
}

// The member bodies live in this source file, so the pairs in use are instantiated here. Another
// Item and Record pair needs its own line, or it fails to link.
template class JellyBlockControl<ItemJellyCake, JellyCakeBombMatchDelay>;
template class JellyBlockControl<ItemJellyBomb, JellyBombBombMatchDelay>;

}  // namespace m3
