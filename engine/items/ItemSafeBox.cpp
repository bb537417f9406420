/*
 * Wears down a safe box through its main part, where the level drops by the full damage and
 * reaching 0 sends all parts into matching. It replaces the ItemMultiLink hit and does not look at
 * matchUUID, so two hits of the same match both take levels.
 */
#include "engine/items/ItemSafeBox.h"

#include "engine/core/MatchConfig.h"

namespace m3 {

ItemSafeBox::ItemSafeBox(MatchUUIDCreator& uuidCreator, ItemSafeBox* realitySafeBox, std::int32_t level,
                         SquareCornerTypeEnum cornerType)
    : ItemMultiLink(uuidCreator, ItemTypeEnum::ItemType_SafeBox, level, realitySafeBox, cornerType) {
    setElementType(MyElement::Ele_SafeBox);
    orderType = OrderTypeEnum::OrderType_Pieces;
    IsOccupyTerrain = true;
    MatchBaseScore = config().Cof_Score_ItemSafeBox;
}

float ItemSafeBox::itemMatchProcessTime() const {
    return config().Cof_MatchTime_ItemSafeBox;
}

float ItemSafeBox::itemMatchRecoverTime() const {
    return config().Cof_MatchTime_ItemSafeBox;
}

bool ItemSafeBox::itemMatchDecreaseLevel(std::int32_t decreaseLevel, const MatchInfoDef& matchInfo) {
    if (!isReality()) {
        return getRealityPart().itemMatchDecreaseLevel(decreaseLevel, matchInfo);
    }
    if (ItemLevel() < 1) {
        return false;
    }
    setItemLevel(ItemLevel() - decreaseLevel);
    // Level 2 with damage 3 gives -1, which is brought back to 0 before the parts start matching.
    if (ItemLevel() < 1) {
        setItemLevel(0);
        allIntoMatching();
    }
    itemIntoMatchRecover();
    return true;
}

}  // namespace m3
