/*
 * Takes each registered ice crusher through its work in every update: a running crush counts down,
 * the next tail cell comes off, or a head with nothing left goes to matching. RemainIceCount is
 * the progress and ItemLevel the floor it is lowered to. IsCrushWork ties this pass to
 * handleComplete, which holds the turn while the flag is set.
 */
#include "engine/elements/IceCrusherControl.h"

#include "engine/board/MatchDataPool.h"
#include "engine/core/EngineContext.h"
#include "engine/core/EngineMessages.h"
#include "engine/core/MatchConfig.h"
#include "engine/core/MsgDispatch.h"
#include "engine/items/ItemIceCrusher.h"
#include "engine/match/MatchControlHost.h"

#include <cstddef>

namespace m3 {

namespace {

// The block type is tested before the cast to ItemBase and the item type before the cast to
// ItemIceCrusher, so neither cast meets another class.
ItemIceCrusher* asHead(const BlockRef<BlockBase>& ref) {
    BlockBase* block = ref.get();
    if (block == nullptr || block->BlockType != BlockTypeEnum::Block_Item ||
        static_cast<ItemBase*>(block)->ItemType != ItemTypeEnum::ItemType_IceCrusher) {
        return nullptr;
    }
    auto* crusher = static_cast<ItemIceCrusher*>(block);
    return crusher->isReality() ? crusher : nullptr;
}

}  // namespace

void IceCrusherControl::update(float dTime) {
    checkIceCrusherWork(dTime);
    sleepIfIdle(level.elementsRecorded());
}

bool IceCrusherControl::isUpdateIdle() const {
    return level.isElementListEmpty(MyElement::Ele_IceCrusher);
}

bool IceCrusherControl::handleComplete() {
    const auto* heads = level.getElementList(MyElement::Ele_IceCrusher);
    if (heads == nullptr) {
        return true;
    }
    for (const BlockRef<BlockBase>& ref : *heads) {
        const ItemIceCrusher* head = asHead(ref);
        if (head != nullptr && head->IsCrushWork) {
            return false;
        }
    }
    return true;
}

void IceCrusherControl::checkIceCrusherWork(float dTime) {
    const auto* heads = level.getElementList(MyElement::Ele_IceCrusher);
    if (heads == nullptr || heads->empty()) {
        return;
    }
    const float crushTime = level.config().Cof_MatchTime_ItemIceCrusher;
    // By index: a head that leaves is taken out of the list, and the walk ends there.
    for (std::size_t i = 0; i < heads->size(); ++i) {
        ItemIceCrusher* head = asHead((*heads)[i]);
        if (head == nullptr) {
            continue;
        }
        if (head->IsCrushWork) {
            head->CrushWorkDuration -= dTime;
            if (head->CrushWorkDuration > 0.0f) {
                continue;
            }
            // A finished crush falls through, so the next cell can start in this same pass and
            // handleComplete sees no gap between two cells.
            head->IsCrushWork = false;
        }
        // Tested before the level, so a count of 0 ends the crusher and is never lowered further.
        if (head->RemainIceCount < 1) {
            head->MatchState = MatchState::MatchState_Matching;
            head->MatchProcessTime = crushTime;
            level.removeElementRecord(*head);
            return;  // the crushers behind it wait for the next frame
        }
        // With level 2 and count 4, two crushes bring the count to 3 and then 2, where 2 >= 2
        // leaves the crusher resting until its level drops.
        if (head->ItemLevel() >= head->RemainIceCount) {
            continue;
        }
        --head->RemainIceCount;
        const std::vector<ItemMultiLinkRef>& tail = head->getLinkedObject();
        if (!tail.empty()) {
            if (ItemMultiLink* last = tail.back().get()) {
                last->MatchState = MatchState::MatchState_Matching;
                last->MatchProcessTime = crushTime;
                level.removeElementRecord(*last);
                head->removeLinkedObject(last);
            } else {
                head->removeLinkedObject(nullptr);
            }
        }
        head->IsCrushWork = true;
        head->CrushWorkDuration = crushTime;

        // Without a host the score and the mission are skipped, but the crush still runs and its
        // message is still posted.
        if (matchHost_ != nullptr) {
            const MatchInfoDef crush(MatchTypeEnum::MatchType_None, MatchWayEnum::MatchWay_None);
            matchHost_->itemMatchGetScore(crush, *head, head->Column, head->Row, 1);
            if (head->RemainIceCount == 0) {
                matchHost_->completeItemMatchMission(*head, head->Column, head->Row, 1);
            }
        }
        MsgIceCrusherWork msg;
        msg.itemIceCrusher = head;
        level.context().msgDispatch().postMsg(msg.MsgType, msg);
    }
}

}  // namespace m3
