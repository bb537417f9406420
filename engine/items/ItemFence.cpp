/*
 * Sets up a fence from its cell, level and side. The side is kept as a unit step, which
 * fenceDirectionType hands out.
 */
#include "engine/items/ItemFence.h"

#include "engine/core/MatchConfig.h"

namespace m3 {

ItemFence::ItemFence(MatchUUIDCreator& uuidCreator, std::int32_t column, std::int32_t row, std::int32_t level,
                     CoordinateInt type)
    : ItemBase(uuidCreator, ItemTypeEnum::ItemType_Fence, level) {
    setElementType(MyElement::Ele_Fence);
    Column = column;
    Row = row;
    DirectionType = type;
}

float ItemFence::itemMatchProcessTime() const {
    return config().Cof_MatchTime_ItemFence;
}

}  // namespace m3
