/*
 * Configures a one-cell stone and supplies its score and timings from the match config. It has no
 * hit handling of its own, so hits run through ItemBase.
 */
#include "engine/items/ItemHardStone.h"

#include "engine/core/MatchConfig.h"

namespace m3 {

ItemHardStone::ItemHardStone(MatchUUIDCreator& uuidCreator, std::int32_t level)
    : ItemBase(uuidCreator, ItemTypeEnum::ItemType_HardStone, level) {
    setElementType(MyElement::Ele_HardStone);
    orderType = OrderTypeEnum::OrderType_Pieces;
    IsOccupyTerrain = true;
    MatchBaseScore = config().Cof_Score_ItemHardStone;
}

bool ItemHardStone::isFishFirstMatchTarget() const {
    return isMatchStateNone();
}

float ItemHardStone::itemMatchProcessTime() const {
    return config().Cof_MatchTime_ItemHardStone;
}

// Reads the same setting as the process time, so tuning that value changes both durations.
float ItemHardStone::itemMatchRecoverTime() const {
    return config().Cof_MatchTime_ItemHardStone;
}

}  // namespace m3
