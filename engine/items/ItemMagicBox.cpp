/*
 * Sets up the box and handles the charging part of its cycle. Hits lower the level to 1, the next
 * one arms the box and starts CutDownTime, and further hits are refused until the state is normal
 * again.
 */
#include "engine/items/ItemMagicBox.h"

#include "engine/core/MatchConfig.h"

namespace m3 {

ItemMagicBox::ItemMagicBox(MatchUUIDCreator& uuidCreator, std::int32_t level)
    : ItemBase(uuidCreator, ItemTypeEnum::ItemType_MagicBox, level) {
    setElementType(MyElement::Ele_MagicBox);
    orderType = OrderTypeEnum::OrderType_Pieces;
    IsOccupyTerrain = true;
    EnableWithTransBoard = true;
    MatchBaseScore = config().Cof_Score_ItemMagicBox;
}

float ItemMagicBox::itemMatchRecoverTime() const {
    return config().Cof_MatchRecoverTime_MagicBox;
}

bool ItemMagicBox::itemMatchDecreaseLevel(std::int32_t /*decreaseLevel*/, const MatchInfoDef& /*matchInfo*/) {
    if (MagicBoxState != EleMBState::MB_State_Normal) {
        return false;
    }
    // From level 3, two hits lead to 1 and the third arms the box.
    if (ItemLevel() == 1) {
        MagicBoxState = EleMBState::MB_State_WaitStrike;
        CutDownTime = config().Cof_MagicBoxWaitStrikeTime;
    } else {
        setItemLevel(ItemLevel() - 1);
        itemIntoMatchRecover();
    }
    return true;
}

bool ItemMagicBox::decreaseCDTime(float dTime) {
    if (CutDownTime > 0.0f) {
        // The call that crosses zero still returns true: 0.1 left less 0.25 leaves -0.15, and the
        // next call returns false.
        CutDownTime -= dTime;
        return true;
    }
    return false;
}

}  // namespace m3
