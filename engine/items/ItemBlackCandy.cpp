/*
 * Sets which neighbouring matches reach the candy and how a hit removes its layers.
 */
#include "engine/items/ItemBlackCandy.h"

#include "engine/core/MatchConfig.h"

#include <algorithm>

namespace m3 {

ItemBlackCandy::ItemBlackCandy(MatchUUIDCreator& uuidCreator, std::int32_t level)
    : ItemBase(uuidCreator, ItemTypeEnum::ItemType_BlackCandy, level) {
    setElementType(MyElement::Ele_BlackCandy);
    orderType = OrderTypeEnum::OrderType_Pieces;
    IsOccupyTerrain = true;
}

// Of the effect matches beside it, only a colour match counts, whatever the piece type.
bool ItemBlackCandy::itemNeedEffectRoundMatch(MatchTypeEnum matchType, PiecesType /*piecesType*/) const {
    return matchType == MatchTypeEnum::MatchType_Color;
}

bool ItemBlackCandy::isFishFirstMatchTarget() const {
    return isMatchStateNone();
}

float ItemBlackCandy::itemMatchProcessTime() const {
    return config().Cof_MatchTime_ItemBlackCandy;
}

float ItemBlackCandy::itemMatchRecoverTime() const {
    return config().Cof_MatchTime_ItemBlackCandy;
}

bool ItemBlackCandy::itemMatchDecreaseLevel(std::int32_t decreaseLevel, const MatchInfoDef& /*matchInfo*/) {
    // A candy already at level 0 refuses further hits.
    if (ItemLevel() < 1) {
        return false;
    }
    // Level 2 hit for 3 ends at 0, not -1. That last hit is still accepted, but starts no
    // recovery.
    setItemLevel(std::max(0, ItemLevel() - decreaseLevel));
    if (ItemLevel() > 0) {
        itemIntoMatchRecover();
    }
    return true;
}

}  // namespace m3
