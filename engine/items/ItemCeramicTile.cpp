/*
 * Sets up a bottom-order tile with the common score. One config value times both its processing
 * and its recovery, so changing that value moves the two phases together.
 */
#include "engine/items/ItemCeramicTile.h"

#include "engine/core/MatchConfig.h"

namespace m3 {

ItemCeramicTile::ItemCeramicTile(MatchUUIDCreator& uuidCreator, std::int32_t level)
    : ItemBase(uuidCreator, ItemTypeEnum::ItemType_CeramicTile, level) {
    setElementType(MyElement::Ele_CeramicTile);
    orderType = OrderTypeEnum::OrderType_Bottom;
    MatchBaseScore = config().Cof_Score_Common;
}

float ItemCeramicTile::itemMatchProcessTime() const {
    return config().Cof_MatchTime_ItemCeramicTile;
}

float ItemCeramicTile::itemMatchRecoverTime() const {
    return config().Cof_MatchTime_ItemCeramicTile;
}

}  // namespace m3
