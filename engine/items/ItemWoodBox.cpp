/*
 * Builds a terrain-occupying item on the pieces layer that borrows its score and both match times
 * from the ItemSnowCake settings, so tuning those changes it too.
 */
#include "engine/items/ItemWoodBox.h"

#include "engine/core/MatchConfig.h"

namespace m3 {

ItemWoodBox::ItemWoodBox(MatchUUIDCreator& uuidCreator, std::int32_t level)
    : ItemBase(uuidCreator, ItemTypeEnum::ItemType_WoodBox, level) {
    setElementType(MyElement::Ele_WoodBox);
    orderType = OrderTypeEnum::OrderType_Pieces;
    IsOccupyTerrain = true;
    MatchBaseScore = config().Cof_Score_ItemSnowCake;
}

// Answers by match type alone: MatchType_Color gives true, while a line or bomb type gives false.
bool ItemWoodBox::itemNeedEffectRoundMatch(MatchTypeEnum matchType, PiecesType /*piecesType*/) const {
    return matchType == MatchTypeEnum::MatchType_Color;
}

bool ItemWoodBox::isFishFirstMatchTarget() const {
    return isMatchStateNone();
}

float ItemWoodBox::itemMatchProcessTime() const {
    return config().Cof_MatchTime_ItemSnowCake;
}

float ItemWoodBox::itemMatchRecoverTime() const {
    return config().Cof_MatchTime_ItemSnowCake;
}

}  // namespace m3
