/*
 * Charges the shell through hits and counts down its timer: hits bring the level to 1, the next
 * one sets RS_State_WaitLaunch and loads CutDownTime, and further hits are refused while the state
 * is not normal.
 */
#include "engine/items/ItemRocketShell.h"

#include "engine/core/MatchConfig.h"

namespace m3 {

ItemRocketShell::ItemRocketShell(MatchUUIDCreator& uuidCreator, std::int32_t level, PlaceTypeEnum placeType)
    : ItemBase(uuidCreator, ItemTypeEnum::ItemType_RocketShell, level) {
    setElementType(MyElement::Ele_RocketShell);
    orderType = OrderTypeEnum::OrderType_Pieces;
    IsOccupyTerrain = true;
    PlaceType = placeType;
}

float ItemRocketShell::itemMatchRecoverTime() const {
    return config().Cof_MatchRecoverTime_RocketShell;
}

bool ItemRocketShell::itemMatchDecreaseLevel(std::int32_t /*decreaseLevel*/,
                                             const MatchInfoDef& /*matchInfo*/) {
    if (RocketShellState != EleRSState::RS_State_Normal) {
        return false;
    }
    // From level 3, two hits lower it to 1 and the third starts the wait.
    if (ItemLevel() <= 1) {
        RocketShellState = EleRSState::RS_State_WaitLaunch;
        CutDownTime = config().Cof_RocketShellWaitLuanchTime;
    } else {
        setItemLevel(ItemLevel() - 1);
        itemIntoMatchRecover();
    }
    return true;
}

bool ItemRocketShell::decreaseCDTime(float dTime) {
    // The step that crosses zero still answers true: 0.25 left and dTime 0.5 gives -0.25 and true,
    // and the next call answers false.
    if (CutDownTime > 0.0f) {
        CutDownTime -= dTime;
        return true;
    }
    return false;
}

}  // namespace m3
