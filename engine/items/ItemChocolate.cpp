/*
 * Sets up chocolate as a piece-order block that occupies its terrain and moves with the board's
 * transport. Its match phases share one config time.
 */
#include "engine/items/ItemChocolate.h"

#include "engine/core/MatchConfig.h"

namespace m3 {

ItemChocolate::ItemChocolate(MatchUUIDCreator& uuidCreator, std::int32_t level)
    : ItemBase(uuidCreator, ItemTypeEnum::ItemType_Chocolate, level) {
    setElementType(MyElement::Ele_Chocolate);
    orderType = OrderTypeEnum::OrderType_Pieces;
    IsOccupyTerrain = true;
    EnableWithTransBoard = true;
    MatchBaseScore = config().Cof_Score_ItemChocolate;
}

// Once a match state is set, chocolate stops being offered as a target.
bool ItemChocolate::isFishFirstMatchTarget() const {
    return isMatchStateNone();
}

float ItemChocolate::itemMatchProcessTime() const {
    return config().Cof_MatchTime_ItemChocolate;
}

float ItemChocolate::itemMatchRecoverTime() const {
    return config().Cof_MatchTime_ItemChocolate;
}

}  // namespace m3
