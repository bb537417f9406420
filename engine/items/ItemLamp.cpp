/*
 * Sets up the lamp and runs its cycle of losing and regaining levels. A hit lowers the level and
 * either starts matching at 0 or sets RecoverCountDown, which delays the next gain. The countdown
 * and tryUpgrade are separate steps: tryUpgrade does not look at the countdown, so the caller must
 * check it first.
 */
#include "engine/items/ItemLamp.h"

#include "engine/core/MatchConfig.h"

namespace m3 {

ItemLamp::ItemLamp(MatchUUIDCreator& uuidCreator, std::int32_t level)
    : ItemBase(uuidCreator, ItemTypeEnum::ItemType_Lamp, level) {
    setElementType(MyElement::Ele_Lamp);
    orderType = OrderTypeEnum::OrderType_Pieces;
    IsOccupyTerrain = true;
    EnableWithTransBoard = true;
    MatchBaseScore = config().Cof_Score_ItemLamp;
}

bool ItemLamp::itemNeedEffectRoundMatch(MatchTypeEnum matchType, PiecesType /*piecesType*/) const {
    return matchType == MatchTypeEnum::MatchType_Color;
}

bool ItemLamp::isFishFirstMatchTarget() const {
    return isMatchStateNone();
}

float ItemLamp::itemMatchProcessTime() const {
    return config().Cof_MatchTime_ItemLamp;
}

float ItemLamp::itemMatchRecoverTime() const {
    return config().Cof_MatchTime_ItemLamp;
}

bool ItemLamp::itemMatchDecreaseLevel(std::int32_t decreaseLevel, const MatchInfoDef& /*matchInfo*/) {
    if (ItemLevel() < 1) {
        return false;
    }
    // May go below 0 for a moment, as level 1 hit for 3 gives -2; the branch below resets it to 0.
    setItemLevel(ItemLevel() - decreaseLevel);
    if (ItemLevel() < 1) {
        setItemLevel(0);
        MatchState = MatchState::MatchState_Matching;
        // The timer is set together with the state so that matching starts with its full duration.
        MatchProcessTime = itemMatchProcessTime();
    } else {
        // Longer than the 1 that resetRecoverCountDown gives, so a fresh hit holds back the next
        // level.
        RecoverCountDown = 2;
    }
    itemIntoMatchRecover();
    return true;
}

void ItemLamp::decreaseRecoverCountDown() {
    if (RecoverCountDown > 0) {
        --RecoverCountDown;
    }
}

bool ItemLamp::tryUpgrade() {
    // Level 1 rises to 2 and level 2 is refused, so this path never lifts a lamp past 2.
    if (ItemLevel() > 1) {
        return false;
    }
    setItemLevel(ItemLevel() + 1);
    return true;
}

}  // namespace m3
