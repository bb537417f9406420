#include "engine/elements/ItemFenceControl.h"

#include "engine/board/MatchDataPool.h"
#include "engine/core/EngineContext.h"
#include "engine/core/EngineMessages.h"
#include "engine/core/MsgDispatch.h"
#include "engine/core/ObjectCache.h"
#include "engine/items/ItemFence.h"

#include <cassert>
#include <cstddef>

// ItemFenceControl: the fences' hits and timers. A fence is layerless: it sits in its cell's list of
// other items and in the registry, so it needs this control to wear down and leave the board.

namespace m3 {

namespace {

// The registry entry as a fence; null for a freed entry or anything else filed under the code.
ItemFence* asFence(const BlockRef<BlockBase>& ref) {
    BlockBase* block = ref.get();
    if (block == nullptr || block->BlockType != BlockTypeEnum::Block_Item ||
        static_cast<ItemBase*>(block)->ItemType != ItemTypeEnum::ItemType_Fence) {
        return nullptr;
    }
    return static_cast<ItemFence*>(block);
}

}  // namespace

void ItemFenceControl::initData() {
    noFencesKey_ = 0;
}

// The board model is borrowed by reference and outlives the control: nothing to drop.
void ItemFenceControl::deleteData() {}

void ItemFenceControl::update(float dTime) {
    const auto* fences = level.getElementList(MyElement::Ele_Fence);
    if (fences == nullptr) {
        sleepIfIdle(level.elementsRecorded());
        return;
    }
    // By index: removing a fence shrinks the list under the walk.
    std::size_t i = 0;
    while (i < fences->size()) {
        ItemFence* fence = asFence((*fences)[i]);
        if (fence == nullptr) {
            ++i;
            continue;
        }
        if (!fence->isMatchRecoverStateNone()) {
            fence->MatchRecoverTime -= dTime;
            if (fence->MatchRecoverTime <= 0.0f) {
                fence->MatchRecoverTime = 0.0f;
                fence->MatchRecoverState = MatchRecoverState::MatchRecover_None;
            }
        }
        if (fence->MatchState == MatchState::MatchState_MatchOver) {
            level.deleteItem(fence);  // off its cell and out of the registry; the next fence moves up
            continue;
        }
        if (fence->MatchState == MatchState::MatchState_Matching) {
            fence->MatchProcessTime -= dTime;
            if (fence->MatchProcessTime <= 0.0f) {
                fence->MatchState = MatchState::MatchState_MatchOver;  // leaves on the next update
            }
        }
        ++i;
    }
    sleepIfIdle(level.elementsRecorded());
}

bool ItemFenceControl::isUpdateIdle() const {
    return level.isElementListEmpty(MyElement::Ele_Fence);
}

bool ItemFenceControl::handleComplete() {
    // Asked every frame of a turn: a board without fences answers from the kept count.
    if (noFencesKey_ == level.elementsRecorded() + 1) {
        assert(level.isElementListEmpty(MyElement::Ele_Fence));
        return true;
    }
    const auto* fences = level.getElementList(MyElement::Ele_Fence);
    if (fences == nullptr || fences->empty()) {
        noFencesKey_ = level.elementsRecorded() + 1;
        return true;
    }
    for (const auto& ref : *fences) {
        const ItemFence* fence = asFence(ref);
        if (fence != nullptr && (!fence->isMatchStateNone() || !fence->isMatchRecoverStateNone())) {
            return false;
        }
    }
    return true;
}

void ItemFenceControl::tryMatchItemFence(const MatchInfoDef& matchInfo, std::int32_t column, std::int32_t row,
                                         CoordinateInt direction) {
    if (!level.FenceMatchEnable || !level.isMatchValidAtColumnRow(column, row)) {
        return;
    }
    // The wall on this side, whichever of its two cells holds it.
    ItemFence* fence = level.getItemFence(column, row, direction);
    if (fence == nullptr || !fence->isMatchStateNone() || !fence->isMatchRecoverStateNone() ||
        fence->ItemLevel() < 1) {
        return;
    }
    // No score and no mission: a fence only wears down.
    if (!fence->itemMatchDecreaseLevel(1, matchInfo)) {
        return;
    }
    EngineContext& context = level.context();
    MsgItemMatch& msg = context.objectCache().MsgItemMatch_;
    msg.matchItem = fence;
    msg.matchType = matchInfo.matchType;
    context.msgDispatch().postMsg(msg.MsgType, msg);
    msg.Reset();
}

void ItemFenceControl::tryMatchItemFence(const MatchInfoDef& matchInfo, std::int32_t column, std::int32_t row,
                                         std::span<const CoordinateInt> directions) {
    for (const CoordinateInt direction : directions) {
        tryMatchItemFence(matchInfo, column, row, direction);
    }
}

}  // namespace m3
