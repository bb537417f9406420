/*
 * Fills in a conveyor board at level 0, with its own cell in Column and Row and the cell it sends
 * to in TransColumn and TransRow.
 */
#include "engine/items/ItemTransBoard.h"

namespace m3 {

ItemTransBoard::ItemTransBoard(MatchUUIDCreator& uuidCreator, std::int32_t column, std::int32_t row,
                               std::int32_t direction, std::int32_t transColumn, std::int32_t transRow)
    : ItemBase(uuidCreator, ItemTypeEnum::ItemType_TransBoard, 0) {
    setElementType(MyElement::Ele_TransBoard);
    Column = column;
    Row = row;
    Direction = direction;
    TransColumn = transColumn;
    TransRow = transRow;
}

}  // namespace m3
