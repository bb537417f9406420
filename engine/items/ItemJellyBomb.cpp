/*
 * Sets up one cell of the bomb and routes hits on any cell to the main part. Level and reaction
 * are both handled there, so the other cells hold no hit logic of their own.
 */
#include "engine/items/ItemJellyBomb.h"

#include "engine/core/MatchConfig.h"

#include <algorithm>

namespace m3 {

ItemJellyBomb::ItemJellyBomb(MatchUUIDCreator& uuidCreator, ItemJellyBomb* realityJellyBomb,
                             SquareCornerTypeEnum cornerType)
    : ItemMultiLink(uuidCreator, ItemTypeEnum::ItemType_JellyBomb, 8, realityJellyBomb, cornerType) {
    setElementType(MyElement::Ele_JellyBomb);
    orderType = OrderTypeEnum::OrderType_Pieces;
    IsOccupyTerrain = true;
}

bool ItemJellyBomb::isFishFirstMatchTarget() const {
    return ItemLevel() > 0;
}

float ItemJellyBomb::itemMatchRecoverTime() const {
    return config().Cof_MatchRecoverTime_JellyBomb;
}

bool ItemJellyBomb::itemMatchDecreaseLevel(std::int32_t decreaseLevel, const MatchInfoDef& matchInfo) {
    if (!isReality()) {
        return getRealityPart().itemMatchDecreaseLevel(decreaseLevel, matchInfo);
    }
    if (ItemLevel() < 1) {
        return false;
    }
    // Level 1 hit for 2 stops at 0. The hit that empties the pool still returns true but starts no
    // reaction.
    setItemLevel(std::max(0, ItemLevel() - decreaseLevel));
    if (ItemLevel() > 0) {
        itemIntoMatchRecover();
    }
    return true;
}

}  // namespace m3
