/*
 * Wears a mushroom down without finishing it: an accepted hit takes one level and starts the
 * recover reaction, and at level 1 hits are refused and it stops being a first target for fish.
 */
#include "engine/items/ItemMushroom.h"

#include "engine/core/MatchConfig.h"

namespace m3 {

ItemMushroom::ItemMushroom(MatchUUIDCreator& uuidCreator, std::int32_t level)
    : ItemBase(uuidCreator, ItemTypeEnum::ItemType_Mushroom, level) {
    setElementType(MyElement::Ele_Mushroom);
    orderType = OrderTypeEnum::OrderType_Pieces;
    IsOccupyTerrain = true;
    EnableWithTransBoard = true;
}

bool ItemMushroom::isFishFirstMatchTarget() const {
    return ItemLevel() > 1;
}

float ItemMushroom::itemMatchProcessTime() const {
    return config().Cof_MatchTime_ItemMushroom;
}

float ItemMushroom::itemMatchRecoverTime() const {
    return config().Cof_MatchTime_ItemMushroom;
}

bool ItemMushroom::itemMatchDecreaseLevel(std::int32_t /*decreaseLevel*/, const MatchInfoDef& /*matchInfo*/) {
    // From level 3, two hits are accepted (3 to 2, 2 to 1) and the third is refused.
    if (ItemLevel() < 2) {
        return false;
    }
    setItemLevel(ItemLevel() - 1);
    itemIntoMatchRecover();
    return true;
}

}  // namespace m3
