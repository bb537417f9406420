/*
 * Stores a curtain's rectangle and collection goal, and works out its cells. The listing and the
 * cell test must describe the same rectangle, so change them together.
 */
#include "engine/items/ItemCurtain.h"

namespace m3 {

ItemCurtain::ItemCurtain(MatchUUIDCreator& uuidCreator, std::int32_t column, std::int32_t row,
                         std::int32_t width, std::int32_t height, PiecesType collectType,
                         std::int32_t collectCount)
    : ItemBase(uuidCreator, ItemTypeEnum::ItemType_Curtain, 1) {
    setElementType(MyElement::Ele_Curtain);
    Column = column;
    Row = row;
    Width = width;
    Height = height;
    CollectType = collectType;
    CollectCount = collectCount;
}

std::vector<CoordinateInt> ItemCurtain::getCoverPosList(std::int32_t column, std::int32_t row,
                                                        std::int32_t width, std::int32_t height) {
    std::vector<CoordinateInt> cells;
    for (std::int32_t i = 0; i < width; ++i) {
        for (std::int32_t j = 0; j < height; ++j) {
            // Rows count downwards: anchor (2, 5) with width 2 and height 3 gives (2, 5), (2, 4),
            // (2, 3), then the same rows in column 3.
            cells.emplace_back(column + i, row - j);
        }
    }
    return cells;
}

bool ItemCurtain::isCoverColumnRow(std::int32_t column, std::int32_t row) const {
    return column >= Column && column <= Column + Width - 1 && row >= Row - Height + 1 && row <= Row;
}

}  // namespace m3
