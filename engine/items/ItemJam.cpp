/*
 * Creates a level 1 marker that stores the column and row it was given.
 */
#include "engine/items/ItemJam.h"

namespace m3 {

ItemJam::ItemJam(MatchUUIDCreator& uuidCreator, std::int32_t column, std::int32_t row)
    : ItemBase(uuidCreator, ItemTypeEnum::ItemType_Jam, 1) {
    setElementType(MyElement::Ele_Jam);
    Column = column;
    Row = row;
}

}  // namespace m3
