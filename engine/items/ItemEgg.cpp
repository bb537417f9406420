/*
 * Sets up an egg and turns its last hit into a pending hatch. The hit sets NeedBrood, which blocks
 * further hits, and isBroodEnable then tells when hatching may go ahead.
 */
#include "engine/items/ItemEgg.h"

#include "engine/core/MatchConfig.h"

namespace m3 {

ItemEgg::ItemEgg(MatchUUIDCreator& uuidCreator, std::int32_t column, std::int32_t row, std::int32_t level)
    : ItemBase(uuidCreator, ItemTypeEnum::ItemType_Egg, level) {
    setElementType(MyElement::Ele_Egg);
    orderType = OrderTypeEnum::OrderType_Pieces;
    IsOccupyTerrain = true;
    EnableWithTransBoard = true;
    MatchBaseScore = config().Cof_Score_ItemEgg;
    Column = column;
    Row = row;
}

bool ItemEgg::itemNeedEffectRoundMatch(MatchTypeEnum matchType, PiecesType /*piecesType*/) const {
    return matchType == MatchTypeEnum::MatchType_Color;
}

float ItemEgg::itemMatchRecoverTime() const {
    return config().Cof_MatchRecoverTime_Egg;
}

bool ItemEgg::itemMatchDecreaseLevel(std::int32_t decreaseLevel, const MatchInfoDef& /*matchInfo*/) {
    if (NeedBrood || FreezeRound > 0) {
        return false;
    }
    // At level 3 a hit of 1 leaves 2 and reacts; at level 2 a hit of 2 would leave 0, so the egg
    // is marked and held at level 1.
    if (ItemLevel() - decreaseLevel < 1) {
        NeedBrood = true;
        if (ItemLevel() > 1) {
            setItemLevel(1);
        }
    } else {
        setItemLevel(ItemLevel() - decreaseLevel);
        itemIntoMatchRecover();
    }
    return true;
}

bool ItemEgg::isBroodEnable() const {
    // Waits for an earlier hit's reaction to end before hatching.
    return NeedBrood && FreezeRound == 0 && isMatchRecoverStateNone();
}

}  // namespace m3
