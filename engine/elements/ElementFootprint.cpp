/*
 * Works out which cells a level-file element covers from its kind, position, level and first
 * option alone, without touching a board. getBounds yields the rectangle in 64-bit numbers, or
 * nothing when the values define no shape; getCells repeats that test and then lists the cells.
 * Both rely on the same helpers for square blocks and directions, so a change to one kind's shape
 * has to be made in both and, for a new multi-cell kind, in isMultiCell too.
 */
#include "engine/elements/ElementFootprint.h"

#include "engine/elements/DirectionTypeEnum.h"
#include "engine/elements/ItemBearBottomIce.h"

#include <algorithm>

namespace m3 {

namespace {

// Kinds listed here share one 2x2 shape in isMultiCell, getBounds and getCells, so adding a kind
// changes all three at once.
bool isSquareBlock(MyElement type) {
    switch (type) {
        case MyElement::Ele_JellyCake:
        case MyElement::Ele_FruitDish:
        case MyElement::Ele_JellyBomb:
        case MyElement::Ele_SafeBox:
        case MyElement::Ele_Potion:
        case MyElement::Ele_Bowling:
        case MyElement::Ele_CollectionCreator:
            return true;
        default:
            return false;
    }
}

// The direction of a drill or ice crusher, or nothing for a code that names none.
std::optional<CoordinateInt> lineStep(std::int32_t option1) {
    const std::optional<DirectionTypeEnum> direction = toDirectionTypeEnum(option1);
    // Direction_None is a valid enum value but gives no line to follow, so it is refused like an
    // unknown code.
    if (!direction || *direction == DirectionTypeEnum::Direction_None) {
        return std::nullopt;
    }
    return directionToCoordinate(*direction);
}

// Parts along a line from (column, row): the main part and `extra` more cells.
ElementFootprint::Bounds lineBounds(std::int32_t column, std::int32_t row, CoordinateInt step,
                                    std::int64_t extra) {
    // extra is 64-bit, which widens the product and the sum, so a huge level cannot overflow. Min
    // and max then put the ends in order: from column 5 with step -1 and extra 3 the end is 2,
    // giving columns 2 to 5.
    const std::int64_t endColumn = column + step.column * extra;
    const std::int64_t endRow = row + step.row * extra;
    return {std::min<std::int64_t>(column, endColumn), std::max<std::int64_t>(column, endColumn),
            std::min<std::int64_t>(row, endRow), std::max<std::int64_t>(row, endRow)};
}

}  // namespace

bool ElementFootprint::isMultiCell(MyElement type) {
    return isSquareBlock(type) || type == MyElement::Ele_Drill || type == MyElement::Ele_IceCrusher ||
           type == MyElement::Ele_BearBottomIce;
}

std::optional<ElementFootprint::Bounds> ElementFootprint::getBounds(MyElement type, std::int32_t column,
                                                                    std::int32_t row, std::int32_t level,
                                                                    std::int32_t option1) {
    if (isSquareBlock(type)) {
        // The given cell is the left-top one and rows grow upwards, so the lower row is row - 1:
        // (3, 4) covers columns 3 to 4 and rows 3 to 4.
        return Bounds{column, std::int64_t{column} + 1, std::int64_t{row} - 1, row};
    }
    switch (type) {
        case MyElement::Ele_Drill: {
            const std::optional<CoordinateInt> step = lineStep(option1);
            if (!step) {
                return std::nullopt;
            }
            return lineBounds(column, row, *step, 1);
        }
        case MyElement::Ele_IceCrusher: {
            const std::optional<CoordinateInt> step = lineStep(option1);
            // Level 0 is allowed and leaves the head alone on its cell; a negative level would
            // turn the line round.
            if (!step || level < 0) {
                return std::nullopt;
            }
            return lineBounds(column, row, *step, level);
        }
        case MyElement::Ele_BearBottomIce: {
            if (level < 1) {
                return std::nullopt;
            }
            // Rotated whenever the first option is not 1 (the factory's rule).
            const bool rotate = option1 != 1;
            // Level 2 at (1, 5) is 4 wide and 2 high when rotated, so it covers columns 1 to 4 and
            // rows 4 to 5.
            const std::int64_t width = rotate ? 2 * std::int64_t{level} : level;
            const std::int64_t height = rotate ? level : 2 * std::int64_t{level};
            return Bounds{column, column + width - 1, row - height + 1, row};
        }
        default:
            return Bounds{column, column, row, row};
    }
}

std::optional<std::vector<CoordinateInt>> ElementFootprint::getCells(MyElement type, std::int32_t column,
                                                                     std::int32_t row, std::int32_t level,
                                                                     std::int32_t option1) {
    // Guards the steps below: past it the direction is known to be valid and the level is not
    // negative. It does not limit the size, and the cells are computed as 32-bit values, so the
    // caller compares the bounds with the board first.
    if (!getBounds(type, column, row, level, option1)) {
        return std::nullopt;
    }
    if (isSquareBlock(type)) {
        // Left-top, right-top, right-bottom, left-bottom: the factory's part order.
        return std::vector<CoordinateInt>{
            {column, row}, {column + 1, row}, {column + 1, row - 1}, {column, row - 1}};
    }
    switch (type) {
        case MyElement::Ele_Drill:
        case MyElement::Ele_IceCrusher: {
            // Dereferenced without a test because getBounds has already returned a value for this
            // same option.
            const CoordinateInt step = *lineStep(option1);
            const std::int64_t extra = type == MyElement::Ele_Drill ? 1 : level;
            std::vector<CoordinateInt> cells;
            cells.reserve(static_cast<std::size_t>(extra) + 1);
            // Inclusive end: i = 0 is the main part, so a drill gives 2 cells and an ice crusher
            // of level 3 gives 4.
            for (std::int64_t i = 0; i <= extra; ++i) {
                cells.emplace_back(static_cast<std::int32_t>(column + step.column * i),
                                   static_cast<std::int32_t>(row + step.row * i));
            }
            return cells;
        }
        case MyElement::Ele_BearBottomIce:
            return ItemBearBottomIce::getHoldPosList(column, row, level, option1 != 1);
        default:
            return std::vector<CoordinateInt>{{column, row}};
    }
}

}  // namespace m3
