/*
 * Builds a level 0 marker and stores the board cell it stands on.
 */
#include "engine/items/ItemRoadFinal.h"

namespace m3 {

ItemRoadFinal::ItemRoadFinal(MatchUUIDCreator& uuidCreator, std::int32_t column, std::int32_t row)
    : ItemBase(uuidCreator, ItemTypeEnum::ItemType_RoadFinal, 0) {
    setElementType(MyElement::Ele_RoadFinal);
    Column = column;
    Row = row;
}

}  // namespace m3
