/*
 * Sets up one cell of the dish and answers how it takes hits. The cells work on one level, so a
 * hit on one cell lowers the count for the whole dish. While levels remain only the hit cell
 * reacts, and the hit that empties the dish sends every cell into matching.
 */
#include "engine/items/ItemFruitDish.h"

#include "engine/core/MatchConfig.h"

#include <algorithm>

namespace m3 {

ItemFruitDish::ItemFruitDish(MatchUUIDCreator& uuidCreator, ItemFruitDish* realityFruitDish,
                             SquareCornerTypeEnum cornerType)
    : ItemMultiLink(uuidCreator, ItemTypeEnum::ItemType_FruitDish, 8, realityFruitDish, cornerType) {
    setElementType(MyElement::Ele_FruitDish);
    orderType = OrderTypeEnum::OrderType_Pieces;
    IsOccupyTerrain = true;
}

bool ItemFruitDish::itemNeedEffectRoundMatch(MatchTypeEnum matchType, PiecesType /*piecesType*/) const {
    return matchType == MatchTypeEnum::MatchType_Color;
}

float ItemFruitDish::itemMatchProcessTime() const {
    return config().Cof_MatchTime_ItemFruitDish;
}

float ItemFruitDish::itemMatchRecoverTime() const {
    return config().Cof_MatchRecoverTime_FruitDish;
}

bool ItemFruitDish::itemMatchDecreaseLevel(std::int32_t decreaseLevel, const MatchInfoDef& /*matchInfo*/) {
    // An empty dish refuses further hits, so the matching of all cells is not started a second
    // time.
    if (ItemLevel() < 1) {
        return false;
    }
    // Clamped at 0: level 2 hit for 3 gives 0, not -1.
    setItemLevel(std::max(0, ItemLevel() - decreaseLevel));
    if (ItemLevel() > 0) {
        itemIntoMatchRecover();
    } else {
        allIntoMatching();
    }
    return true;
}

}  // namespace m3
