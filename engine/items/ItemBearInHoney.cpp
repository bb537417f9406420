/*
 * Only construction is defined here: it fixes the kind, order type, flags and score, and leaves
 * hit handling to ItemBase.
 */
#include "engine/items/ItemBearInHoney.h"

#include "engine/core/MatchConfig.h"

namespace m3 {

ItemBearInHoney::ItemBearInHoney(MatchUUIDCreator& uuidCreator, std::int32_t level)
    : ItemBase(uuidCreator, ItemTypeEnum::ItemType_BearInHoney, level) {
    setElementType(MyElement::Ele_BearInHoney);
    orderType = OrderTypeEnum::OrderType_Pieces;
    IsOccupyTerrain = true;
    EnableWithTransBoard = true;
    MatchBaseScore = config().Cof_Score_BearInHoney;
}

}  // namespace m3
