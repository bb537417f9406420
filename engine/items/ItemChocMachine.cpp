/*
 * Sets up a piece-order block at fixed level 1 that occupies its terrain, stores its cell and sets
 * no score.
 */
#include "engine/items/ItemChocMachine.h"

namespace m3 {

ItemChocMachine::ItemChocMachine(MatchUUIDCreator& uuidCreator, std::int32_t column, std::int32_t row)
    : ItemBase(uuidCreator, ItemTypeEnum::ItemType_ChocMachine, 1) {
    setElementType(MyElement::Ele_ChocMachine);
    orderType = OrderTypeEnum::OrderType_Pieces;
    IsOccupyTerrain = true;
    EnableWithTransBoard = true;
    Column = column;
    Row = row;
}

}  // namespace m3
