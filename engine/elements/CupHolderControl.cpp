/*
 * Groups the registered cup holders by GroupID and breaks a group once no living holder in it has
 * a level above zero. readyBeforeInitChessBoard builds the groups and has to run first, since
 * update looks at those groups and not at the registry. Each update marks the holders of a
 * finished group as matching, posts a message for it and drops the group at the end of the pass.
 */
#include "engine/elements/CupHolderControl.h"

#include "engine/board/MatchDataPool.h"
#include "engine/core/EngineContext.h"
#include "engine/core/EngineMessages.h"
#include "engine/core/MatchConfig.h"
#include "engine/core/MsgDispatch.h"
#include "engine/items/ItemCupHolder.h"

#include <algorithm>
#include <iterator>

namespace m3 {

namespace {

// Both type tags are checked before the cast; a dead reference or another kind of block gives
// null.
ItemCupHolder* asCupHolder(const BlockRef<BlockBase>& ref) {
    BlockBase* block = ref.get();
    if (block == nullptr || block->BlockType != BlockTypeEnum::Block_Item ||
        static_cast<ItemBase*>(block)->ItemType != ItemTypeEnum::ItemType_CupHolder) {
        return nullptr;
    }
    return static_cast<ItemCupHolder*>(block);
}

}  // namespace

void CupHolderControl::readyBeforeInitChessBoard() {
    itemCupHolderGroupList.clear();
    needRemoveGroupIDs.clear();
    wake();
    const auto* holders = level.getElementList(MyElement::Ele_CupHolder);
    if (holders == nullptr) {
        return;
    }
    for (const auto& ref : *holders) {
        ItemCupHolder* holder = asCupHolder(ref);
        if (holder == nullptr) {
            continue;
        }
        // Groups appear in the order their IDs are first met: holders with IDs 3, 1, 3 give group
        // 3 with two holders, then group 1 with one.
        auto group = std::find_if(itemCupHolderGroupList.begin(), itemCupHolderGroupList.end(),
                                  [&](const CupHolderGroup& g) { return g.groupID == holder->GroupID; });
        if (group == itemCupHolderGroupList.end()) {
            itemCupHolderGroupList.push_back(CupHolderGroup{holder->GroupID, {}});
            // push_back may have moved the storage, so the iterator is taken afresh from the end.
            group = std::prev(itemCupHolderGroupList.end());
        }
        group->cupHolders.emplace_back(holder);
    }
}

void CupHolderControl::update(float /*dTime*/) {
    const float matchTime = level.config().Cof_MatchTime_ItemCupHolder;
    for (const CupHolderGroup& group : itemCupHolderGroupList) {
        // A holder that has left the board some other way no longer keeps its group standing.
        const bool standing =
            std::any_of(group.cupHolders.begin(), group.cupHolders.end(), [](const auto& ref) {
                const ItemCupHolder* holder = ref.get();
                return holder != nullptr && holder->ItemLevel() > 0;
            });
        if (standing) {
            continue;
        }
        for (const auto& ref : group.cupHolders) {
            ItemCupHolder* holder = ref.get();
            if (holder == nullptr) {
                continue;
            }
            holder->MatchState = MatchState::MatchState_Matching;
            holder->MatchProcessTime = matchTime;
            level.removeElementRecord(*holder);
        }
        // Only the ID is noted here, because erasing the group now would invalidate the running
        // loop.
        needRemoveGroupIDs.push_back(group.groupID);
        MsgCupHolderBroken msg;
        msg.groupID = group.groupID;
        level.context().msgDispatch().postMsg(msg.MsgType, msg);
    }
    if (needRemoveGroupIDs.empty()) {
        sleepIfIdle(level.elementsRecorded());
        return;
    }
    std::erase_if(itemCupHolderGroupList, [this](const CupHolderGroup& g) {
        return std::find(needRemoveGroupIDs.begin(), needRemoveGroupIDs.end(), g.groupID) !=
               needRemoveGroupIDs.end();
    });
    // Emptied for the next pass, and also because isUpdateIdle stays false while IDs remain.
    needRemoveGroupIDs.clear();
    sleepIfIdle(level.elementsRecorded());
}

bool CupHolderControl::isUpdateIdle() const {
    return itemCupHolderGroupList.empty() && needRemoveGroupIDs.empty();
}

}  // namespace m3
