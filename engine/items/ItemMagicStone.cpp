/*
 * Sets up the stone with its direction and counts hits down to the blast. NeedShowMagic is the
 * link to the blast: set here by a hit, it blocks more hits until it is cleared elsewhere.
 */
#include "engine/items/ItemMagicStone.h"

#include "engine/core/MatchConfig.h"

namespace m3 {

ItemMagicStone::ItemMagicStone(MatchUUIDCreator& uuidCreator, std::int32_t level,
                               DirectionTypeEnum directionType)
    : ItemBase(uuidCreator, ItemTypeEnum::ItemType_MagicStone, level) {
    setElementType(MyElement::Ele_MagicStone);
    orderType = OrderTypeEnum::OrderType_Pieces;
    IsOccupyTerrain = true;
    Direction = directionType;
}

float ItemMagicStone::itemMatchRecoverTime() const {
    return config().Cof_MatchRecoverTime_MagicStone;
}

bool ItemMagicStone::itemMatchDecreaseLevel(std::int32_t /*decreaseLevel*/,
                                            const MatchInfoDef& /*matchInfo*/) {
    if (NeedShowMagic) {
        return false;
    }
    // From level 2, the first hit leaves 1, the second sets the flag and the third is refused.
    if (ItemLevel() <= 1) {
        NeedShowMagic = true;
    } else {
        setItemLevel(ItemLevel() - 1);
    }
    itemIntoMatchRecover();
    return true;
}

}  // namespace m3
