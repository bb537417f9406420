/*
 * Sets up a block that reacts to hits without ever losing a level to them. Processing and recovery
 * have separate config times, so the reaction can be tuned alone.
 */
#include "engine/items/ItemDogFood.h"

#include "engine/core/MatchConfig.h"

namespace m3 {

ItemDogFood::ItemDogFood(MatchUUIDCreator& uuidCreator, std::int32_t level)
    : ItemBase(uuidCreator, ItemTypeEnum::ItemType_DogFood, level) {
    setElementType(MyElement::Ele_DogFood);
    orderType = OrderTypeEnum::OrderType_Pieces;
    IsOccupyTerrain = true;
    EnableWithTransBoard = true;
    MatchBaseScore = config().Cof_Score_Common;
}

bool ItemDogFood::itemNeedEffectRoundMatch(MatchTypeEnum matchType, PiecesType /*piecesType*/) const {
    return matchType == MatchTypeEnum::MatchType_Color;
}

bool ItemDogFood::isFishFirstMatchTarget() const {
    return isMatchStateNone();
}

float ItemDogFood::itemMatchProcessTime() const {
    return config().Cof_MatchTime_ItemDogFood;
}

float ItemDogFood::itemMatchRecoverTime() const {
    return config().Cof_MatchRecoverTime_DogFood;
}

// The damage is ignored: a hit of 3 brings the same single reaction as a hit of 1, and true tells
// the caller it was accepted.
bool ItemDogFood::itemMatchDecreaseLevel(std::int32_t /*decreaseLevel*/, const MatchInfoDef& /*matchInfo*/) {
    itemIntoMatchRecover();
    return true;
}

}  // namespace m3
