/*
 * Handles hits on a bowling set of several parts, where the main part alone keeps the door, level
 * and record of match ids. Other parts forward their hits to it and read the door through it, so
 * the set answers alike from any cell.
 */
#include "engine/items/ItemBowling.h"

#include "engine/core/MatchConfig.h"

#include <algorithm>

namespace m3 {

ItemBowling::ItemBowling(MatchUUIDCreator& uuidCreator, ItemBowling* realityObject,
                         SquareCornerTypeEnum cornerType)
    : ItemMultiLink(uuidCreator, ItemTypeEnum::ItemType_Bowling, BowlingNum, realityObject, cornerType) {
    setElementType(MyElement::Ele_Bowling);
    orderType = OrderTypeEnum::OrderType_Pieces;
    IsOccupyTerrain = true;
    MatchBaseScore = config().Cof_Score_Common;
    // Only the main part needs the id record, since hits are counted there.
    if (isReality()) {
        createBrokenIDRecord(BowlingNum);
    }
}

bool ItemBowling::itemNeedPiecesRoundMatch(PiecesType /*matchType*/) const {
    return isDoorOpened();
}

bool ItemBowling::itemNeedEffectRoundMatch(MatchTypeEnum matchType, PiecesType /*piecesType*/) const {
    return isDoorOpened() && matchType == MatchTypeEnum::MatchType_Color;
}

float ItemBowling::itemMatchProcessTime() const {
    return config().Cof_MatchTime_ItemBowlingBox;
}

bool ItemBowling::itemMatchDecreaseLevel(std::int32_t decreaseLevel, const MatchInfoDef& matchInfo) {
    if (!isReality()) {
        return getRealityPart().itemMatchDecreaseLevel(decreaseLevel, matchInfo);
    }
    if (!doorOpen) {
        doorOpen = true;
        // Opening the door uses up one point of damage. A hit of 3 on a closed set opens it and
        // takes the other 2 from level 6, leaving 4.
        if (decreaseLevel <= 1) {
            MatchRecoverState = MatchRecoverState::MatchRecover_Ing;
            MatchRecoverTime = config().Cof_MatchTime_ItemBowlingDoor;
            return true;
        }
        --decreaseLevel;
    }
    if (ItemLevel() < 1) {
        return false;
    }
    // An id of 0 skips the repeat check, so such hits each count.
    if (matchInfo.matchUUID != 0) {
        if (checkBrokenIDRepeat(matchInfo.matchUUID)) {
            return false;
        }
        recordBrokenID(matchInfo.matchUUID);
    }
    setItemLevel(std::max(0, ItemLevel() - decreaseLevel));
    if (ItemLevel() >= 1) {
        itemIntoMatchRecover();
    } else {
        allIntoMatching();
    }
    return true;
}

bool ItemBowling::isDoorOpened() const {
    // The cast holds because the constructor accepts only an ItemBowling as main part.
    return static_cast<const ItemBowling&>(getRealityPart()).doorOpen;
}

}  // namespace m3
