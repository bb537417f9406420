/*
 * Sets up a collector that accepts hits without losing levels. Each accepted hit just plays the
 * recover reaction, and IsClosed is the switch that ends this.
 */
#include "engine/items/ItemMailBox.h"

#include "engine/core/MatchConfig.h"

namespace m3 {

ItemMailBox::ItemMailBox(MatchUUIDCreator& uuidCreator, std::int32_t level)
    : ItemBase(uuidCreator, ItemTypeEnum::ItemType_MailBox, level) {
    setElementType(MyElement::Ele_MailBox);
    orderType = OrderTypeEnum::OrderType_Pieces;
    IsOccupyTerrain = true;
    EnableWithTransBoard = true;
    MatchBaseScore = config().Cof_Score_ItemMailBox;
}

bool ItemMailBox::itemNeedEffectRoundMatch(MatchTypeEnum matchType, PiecesType /*piecesType*/) const {
    return matchType == MatchTypeEnum::MatchType_Color;
}

bool ItemMailBox::isFishFirstMatchTarget() const {
    // A closed box drops out as a target here, in line with the refusal in itemMatchDecreaseLevel.
    return isMatchStateNone() && !IsClosed;
}

float ItemMailBox::itemMatchProcessTime() const {
    return config().Cof_MatchTime_ItemMailBox;
}

float ItemMailBox::itemMatchRecoverTime() const {
    return config().Cof_MatchTime_ItemMailBox;
}

bool ItemMailBox::itemMatchDecreaseLevel(std::int32_t /*decreaseLevel*/, const MatchInfoDef& /*matchInfo*/) {
    if (IsClosed) {
        return false;
    }
    // No level is touched and matching is not entered, so the same box can be hit any number of
    // times while open.
    itemIntoMatchRecover();
    return true;
}

}  // namespace m3
