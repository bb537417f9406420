/*
 * Sets up one holder of a group and wears it down one level per accepted hit. At level 0 it stays
 * in place, refuses hits and is no longer offered as a target; GroupID is only stored here.
 */
#include "engine/items/ItemCupHolder.h"

#include "engine/core/MatchConfig.h"

namespace m3 {

ItemCupHolder::ItemCupHolder(MatchUUIDCreator& uuidCreator, std::int32_t level, std::int32_t groupID)
    : ItemBase(uuidCreator, ItemTypeEnum::ItemType_CupHolder, level) {
    setElementType(MyElement::Ele_CupHolder);
    orderType = OrderTypeEnum::OrderType_Pieces;
    IsOccupyTerrain = true;
    MatchBaseScore = config().Cof_Score_ItemCupHolder;
    GroupID = groupID;
}

bool ItemCupHolder::itemNeedEffectRoundMatch(MatchTypeEnum matchType, PiecesType /*piecesType*/) const {
    return matchType == MatchTypeEnum::MatchType_Color;
}

bool ItemCupHolder::isFishFirstMatchTarget() const {
    return isMatchStateNone() && ItemLevel() > 0;
}

float ItemCupHolder::itemMatchProcessTime() const {
    return config().Cof_MatchTime_ItemCupHolder;
}

float ItemCupHolder::itemMatchRecoverTime() const {
    return config().Cof_MatchTime_ItemCupHolder;
}

bool ItemCupHolder::itemMatchDecreaseLevel(std::int32_t /*decreaseLevel*/,
                                           const MatchInfoDef& /*matchInfo*/) {
    // A level 2 holder accepts two hits, going to 1 and then 0, and refuses the third.
    if (ItemLevel() < 1) {
        return false;
    }
    setItemLevel(ItemLevel() - 1);
    // Enters recovery even on reaching 0, so emptying plays as a reaction and not as a break.
    itemIntoMatchRecover();
    return true;
}

}  // namespace m3
