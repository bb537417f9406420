/*
 * Sets up a top-order blocker whose two forbid flags are raised once, at construction, and answers
 * which hits reach it and how long its match phases last. Both phases take the same config value.
 */
#include "engine/items/ItemButter.h"

#include "engine/core/MatchConfig.h"

namespace m3 {

ItemButter::ItemButter(MatchUUIDCreator& uuidCreator, std::int32_t level)
    : ItemBase(uuidCreator, ItemTypeEnum::ItemType_Butter, level) {
    setElementType(MyElement::Ele_Butter);
    orderType = OrderTypeEnum::OrderType_Top;
    isForbidPiecesSwap = true;
    IsForbidPiecesNormalMatch = true;
    MatchBaseScore = config().Cof_Score_Common;
}

// Only a colour match type passes; the piece colour plays no part.
bool ItemButter::itemNeedEffectRoundMatch(MatchTypeEnum matchType, PiecesType /*piecesType*/) const {
    return matchType == MatchTypeEnum::MatchType_Color;
}

bool ItemButter::isFishFirstMatchTarget() const {
    return isMatchStateNone();
}

float ItemButter::itemMatchProcessTime() const {
    return config().Cof_MatchTime_ItemButter;
}

float ItemButter::itemMatchRecoverTime() const {
    return config().Cof_MatchTime_ItemButter;
}

}  // namespace m3
