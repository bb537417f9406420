/*
 * Sets up a level 0 marker that stores its cell and sets no order or score.
 */
#include "engine/items/ItemCollectionHole.h"

namespace m3 {

ItemCollectionHole::ItemCollectionHole(MatchUUIDCreator& uuidCreator, std::int32_t column, std::int32_t row)
    : ItemBase(uuidCreator, ItemTypeEnum::ItemType_CollectionHole, 0) {
    setElementType(MyElement::Ele_CollectOut);
    Column = column;
    Row = row;
}

}  // namespace m3
