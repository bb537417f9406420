/*
 * Sets up a level 1 marker that stores its cell and sets no order or score.
 */
#include "engine/items/ItemDoubleBox.h"

namespace m3 {

ItemDoubleBox::ItemDoubleBox(MatchUUIDCreator& uuidCreator, std::int32_t column, std::int32_t row)
    : ItemBase(uuidCreator, ItemTypeEnum::ItemType_DoubleBox, 1) {
    setElementType(MyElement::Ele_DoubleBox);
    Column = column;
    Row = row;
}

}  // namespace m3
