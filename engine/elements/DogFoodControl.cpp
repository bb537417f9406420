/*
 * Starts the match of every registered dog food item and announces them in one message when the
 * mission progress reaches its target.
 */
#include "engine/elements/DogFoodControl.h"

#include "engine/board/MatchDataPool.h"
#include "engine/core/EngineContext.h"
#include "engine/core/EngineMessages.h"
#include "engine/core/MatchConfig.h"
#include "engine/core/MsgDispatch.h"
#include "engine/items/ItemDogFood.h"

namespace m3 {

void DogFoodControl::checkDogFoodDispear() {
    const std::int32_t* target = level.missionTargetList.tryGet(MissionTypeEnum::Mission_DogFood);
    const std::int32_t* progress = level.missionProgressList.tryGet(MissionTypeEnum::Mission_DogFood);
    const auto* bowls = level.getElementList(MyElement::Ele_DogFood);
    // Missing progress counts as 0. With a target of 10, progress 9 returns here and 10 goes on; a
    // level without this target returns before the pointer is read.
    if (target == nullptr || (progress != nullptr ? *progress : 0) < *target || bowls == nullptr ||
        bowls->empty()) {
        return;
    }
    const float matchTime = level.config().Cof_MatchTime_ItemDogFood;
    eliminated_.clear();
    for (const auto& ref : *bowls) {
        BlockBase* block = ref.get();
        if (block == nullptr || block->BlockType != BlockTypeEnum::Block_Item ||
            static_cast<ItemBase*>(block)->ItemType != ItemTypeEnum::ItemType_DogFood) {
            continue;
        }
        auto* bowl = static_cast<ItemDogFood*>(block);
        bowl->MatchState = MatchState::MatchState_Matching;
        bowl->MatchProcessTime = matchTime;
        eliminated_.push_back(bowl);
    }
    // Emptying the registry list makes a later call return early, so the message is not repeated.
    // It has to wait until the walk over the bowls is done.
    if (auto* list = level.recordElementMap.tryGet(MyElement::Ele_DogFood)) {
        list->clear();
    }
    MsgDogFoodEliminate msg;
    // The message points at the member list, which is cleared right after the post, so receivers
    // must read it while the message is being delivered.
    msg.dogFoodList = &eliminated_;
    level.context().msgDispatch().postMsg(msg.MsgType, msg);
    eliminated_.clear();
}

}  // namespace m3
