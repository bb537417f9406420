/*
 * Accepts one hit to mark the bear found, and derives the rectangle it covers from anchor, level
 * and rotation.
 */
#include "engine/items/ItemBearBottomIce.h"

#include "engine/core/MatchConfig.h"

#include <utility>

namespace m3 {

ItemBearBottomIce::ItemBearBottomIce(MatchUUIDCreator& uuidCreator, std::int32_t level)
    : ItemBase(uuidCreator, ItemTypeEnum::ItemType_BearBottomIce, level) {
    setElementType(MyElement::Ele_BearBottomIce);
    MatchBaseScore = config().Cof_Score_ItemBearBottomIce;
}

bool ItemBearBottomIce::itemMatchDecreaseLevel(std::int32_t /*decreaseLevel*/,
                                               const MatchInfoDef& /*matchInfo*/) {
    if (beFound) {
        return false;
    }
    beFound = true;
    return true;
}

void ItemBearBottomIce::setPositionAndRotate(std::int32_t column, std::int32_t row, bool rotate) {
    Column = column;
    Row = row;
    Rotate = rotate;
    // A negative level counts as 0 here, so the width and height agree with the empty list
    // getHoldPosList returns for it.
    const std::int32_t level = ItemLevel() > 0 ? ItemLevel() : 0;
    holdColumn = rotate ? 2 * level : level;
    holdRow = rotate ? level : 2 * level;
    holdPositionList = getHoldPosList(column, row, ItemLevel(), rotate);
}

std::vector<CoordinateInt> ItemBearBottomIce::getHoldPosList(std::int32_t column, std::int32_t row,
                                                             std::int32_t level, bool rotate) {
    std::vector<CoordinateInt> cells;
    if (level < 1) {
        return cells;
    }
    // Level 2 at column 3, row 7 covers columns 3 to 4 and rows 7 down to 4, which is 8 cells.
    // Rotated, it covers columns 3 to 6 and rows 7 down to 6.
    std::int32_t width = level;
    std::int32_t height = 2 * level;
    if (rotate) {
        std::swap(width, height);
    }
    cells.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (std::int32_t i = 0; i < width; ++i) {
        for (std::int32_t j = 0; j < height; ++j) {
            cells.emplace_back(column + i, row - j);
        }
    }
    return cells;
}

}  // namespace m3
