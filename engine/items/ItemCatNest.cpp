/*
 * Sets up a layered block that fills its cell and records whether a cat starts inside. The answers
 * depend only on the match type, the match state and the config, so ExistCat does not change which
 * hits are accepted.
 */
#include "engine/items/ItemCatNest.h"

#include "engine/core/MatchConfig.h"

namespace m3 {

ItemCatNest::ItemCatNest(MatchUUIDCreator& uuidCreator, std::int32_t level, bool existCat)
    : ItemBase(uuidCreator, ItemTypeEnum::ItemType_CatNest, level) {
    setElementType(MyElement::Ele_CatNest);
    orderType = OrderTypeEnum::OrderType_Pieces;
    IsOccupyTerrain = true;
    EnableWithTransBoard = true;
    MatchBaseScore = config().Cof_Score_ItemCatNest;
    ExistCat = existCat;
}

bool ItemCatNest::itemNeedEffectRoundMatch(MatchTypeEnum matchType, PiecesType /*piecesType*/) const {
    return matchType == MatchTypeEnum::MatchType_Color;
}

// Not offered as a target while a match state is already set on it.
bool ItemCatNest::isFishFirstMatchTarget() const {
    return isMatchStateNone();
}

float ItemCatNest::itemMatchProcessTime() const {
    return config().Cof_MatchTime_ItemCatNest;
}

float ItemCatNest::itemMatchRecoverTime() const {
    return config().Cof_MatchTime_ItemCatNest;
}

}  // namespace m3
