/*
 * Sets up the candy and takes its match and recover times from two separate config values; how a
 * hit lowers the level is left to the base class.
 */
#include "engine/items/ItemPoppingCandy.h"

#include "engine/core/MatchConfig.h"

namespace m3 {

ItemPoppingCandy::ItemPoppingCandy(MatchUUIDCreator& uuidCreator, std::int32_t level)
    : ItemBase(uuidCreator, ItemTypeEnum::ItemType_PoppingCandy, level) {
    setElementType(MyElement::Ele_PoppingCandy);
    orderType = OrderTypeEnum::OrderType_Pieces;
    IsOccupyTerrain = true;
}

bool ItemPoppingCandy::itemNeedEffectRoundMatch(MatchTypeEnum matchType, PiecesType /*piecesType*/) const {
    // The piece colour plays no part: with MatchType_Color any piecesType is accepted, and every
    // other match type is refused.
    return matchType == MatchTypeEnum::MatchType_Color;
}

float ItemPoppingCandy::itemMatchProcessTime() const {
    return config().Cof_MatchTime_ItemPoppingCandy;
}

float ItemPoppingCandy::itemMatchRecoverTime() const {
    return config().Cof_MatchRecoverTime_PoppingCandy;
}

}  // namespace m3
