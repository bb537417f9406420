#include "engine/elements/JellyBombControl.h"

#include "engine/board/MatchDataPool.h"
#include "engine/board/MatchItem.h"
#include "engine/core/EngineContext.h"
#include "engine/core/EngineMessages.h"
#include "engine/core/MatchConfig.h"
#include "engine/core/MsgDispatch.h"
#include "engine/items/ItemJellyBomb.h"
#include "engine/match/JellyBombBombMatchDelay.h"
#include "engine/match/MatchControl.h"

#include <memory>

namespace m3 {

namespace {

// Held matching until the explosion ends and hands the element back.
constexpr float kHeldMatchTime = 99999.0f;

void holdMatching(BlockBase& block) {
    block.MatchState = MatchState::MatchState_Matching;
    block.MatchProcessTime = kHeldMatchTime;
}

}  // namespace

void JellyBombControl::update(float /*dTime*/) {
    if (level.config().Cof_JellyBombTriggerImmediately) {
        triggerReady();
    }
}

bool JellyBombControl::isReady(const ItemJellyBomb& main) const {
    return main.ItemLevel() < 1 && main.isMatchRecoverStateNone();
}

bool JellyBombControl::checkJellyBombTrigger() {
    return triggerReady();
}

bool JellyBombControl::triggerReady() {
    const auto* list = level.getElementList(MyElement::Ele_JellyBomb);
    bool triggered = false;
    while (list != nullptr && !list->empty()) {
        ItemJellyBomb* ready = nullptr;
        for (const BlockRef<BlockBase>& ref : *list) {
            auto* main = static_cast<ItemJellyBomb*>(ref.get());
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
            return true;  // one element per element-function pass
        }
    }
    return triggered;
}

void JellyBombControl::trigger(ItemJellyBomb& main) {
    holdMatching(main);
    level.removeElementRecord(main);
    otherList_.clear();
    for (const ItemMultiLinkRef& ref : main.getLinkedObject()) {
        if (auto* part = static_cast<ItemJellyBomb*>(ref.get())) {
            otherList_.push_back(part);
            holdMatching(*part);
            level.removeElementRecord(*part);
        }
    }
    auto record = std::make_unique<JellyBombBombMatchDelay>(
        main.Column, main.Row, main, level.config().Cof_JellyCakeBombMatchWaitTime, level.uuidCreator());
    // Jam only when all four cells hold it.
    bool allJam = true;
    for (const CoordinateInt& cell : record->cornerPosList) {
        const MatchItem* items = level.getItemsAtColumnRow(cell.column, cell.row);
        allJam = allJam && items != nullptr && items->isHaveFixedItem(MyElement::Ele_Jam);
    }
    record->matchInfo.attackJam = allJam;
    // The lock is taken only when a queued explosion will give it back.
    if (matchControl_ != nullptr && matchControl_->increaseDelayMatch(std::move(record)) != nullptr) {
        level.increaseGlobalSwapLock();
    }
    MsgJellyBombBombStart msg;
    msg.realityJellyBomb = &main;
    msg.otherJellyBombList = &otherList_;
    level.context().msgDispatch().postMsg(msg.MsgType, msg);
}

void JellyBombControl::jellyBombBombOver(ItemJellyBomb* jellyBomb) {
    if (jellyBomb != nullptr) {
        for (const ItemMultiLinkRef& ref : jellyBomb->getAllObject()) {
            if (ItemMultiLink* part = ref.get()) {
                part->MatchState = MatchState::MatchState_MatchOver;
            }
        }
    }
    level.decreaseGlobalSwapLock();
}

}  // namespace m3
