/*
 * Builds a terrain-occupying item on the pieces layer, whose score and two match times come from
 * the ItemChocolate settings, so tuning those changes this item too; it is a fish's first target
 * only while unmatched.
 */
#include "engine/items/ItemWhiteChoc.h"

#include "engine/core/MatchConfig.h"

namespace m3 {

ItemWhiteChoc::ItemWhiteChoc(MatchUUIDCreator& uuidCreator, std::int32_t level)
    : ItemBase(uuidCreator, ItemTypeEnum::ItemType_WhiteChoc, level) {
    setElementType(MyElement::Ele_WhiteChoc);
    orderType = OrderTypeEnum::OrderType_Pieces;
    IsOccupyTerrain = true;
    EnableWithTransBoard = true;
    MatchBaseScore = config().Cof_Score_ItemChocolate;
}

bool ItemWhiteChoc::isFishFirstMatchTarget() const {
    return isMatchStateNone();
}

float ItemWhiteChoc::itemMatchProcessTime() const {
    return config().Cof_MatchTime_ItemChocolate;
}

float ItemWhiteChoc::itemMatchRecoverTime() const {
    return config().Cof_MatchTime_ItemChocolate;
}

}  // namespace m3
