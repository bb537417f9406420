/*
 * Runs a multi-cell machine whose state lives in its main part. Hits on any cell are forwarded
 * there, and the remaining count is read and written there too. The item level tracks charging,
 * while the count is kept apart from it.
 */
#include "engine/items/ItemCollectionCreator.h"

#include "engine/core/MatchConfig.h"

#include <algorithm>

namespace m3 {

// The level argument becomes the count to make; the item level itself starts at CC_Max_Level.
ItemCollectionCreator::ItemCollectionCreator(MatchUUIDCreator& uuidCreator,
                                             ItemCollectionCreator* realityObject, std::int32_t level)
    : ItemMultiLink(uuidCreator, ItemTypeEnum::ItemType_CollectionCreator, CC_Max_Level, realityObject,
                    SquareCornerTypeEnum::SquareCorner_None) {
    setElementType(MyElement::Ele_CollectionCreator);
    orderType = OrderTypeEnum::OrderType_Pieces;
    IsOccupyTerrain = true;
    MatchBaseScore = config().Cof_Score_ItemCollectionCreate;
    remainCollectionCreateNum = level;
}

float ItemCollectionCreator::itemMatchProcessTime() const {
    return config().Cof_MatchTime_ItemCollectionCreate;
}

float ItemCollectionCreator::itemMatchRecoverTime() const {
    return config().Cof_MatchTime_ItemCollectionCreate;
}

bool ItemCollectionCreator::itemMatchDecreaseLevel(std::int32_t decreaseLevel,
                                                   const MatchInfoDef& matchInfo) {
    if (!isReality()) {
        return getRealityPart().itemMatchDecreaseLevel(decreaseLevel, matchInfo);
    }
    // Level 1 means charged, so further hits are refused until the level is raised again.
    if (ItemLevel() < 2) {
        return false;
    }
    // The floor stops a strong hit from overshooting: at level 4, a hit of 3 or of 5 both leave
    // level 1.
    setItemLevel(std::max(1, ItemLevel() - decreaseLevel));
    itemIntoMatchRecover();
    return true;
}

std::int32_t ItemCollectionCreator::getRemainCollectionCreateNum() const {
    // The cast relies on the main part being a creator too, which the constructor's parameter type
    // ensures.
    return static_cast<const ItemCollectionCreator&>(getRealityPart()).remainCollectionCreateNum;
}

void ItemCollectionCreator::setRemainCollectionCreateNum(std::int32_t num) {
    static_cast<ItemCollectionCreator&>(getRealityPart()).remainCollectionCreateNum = num;
}

}  // namespace m3
