#pragma once

#include "engine/board/CoordinateInt.h"
#include "engine/board/MyElement.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace m3 {

// ElementFootprint: the cells an element of the level file stands on or covers, asked before it
// is built, so that a loader can check every cell lies on the board. The answers follow the
// element factory's placement: 2x2 blocks from their left-top cell to the right and down, a drill
// and its tip one step along its direction, an ice crusher's head and one tail cell per level, a
// bear under ice its covered rectangle. Every other kind stands on its own cell.
struct ElementFootprint {
    // The covered rectangle, both ends included. 64-bit so that any level value is safe to add.
    struct Bounds {
        std::int64_t minColumn = 0;
        std::int64_t maxColumn = 0;
        std::int64_t minRow = 0;
        std::int64_t maxRow = 0;
    };

    // Kinds whose one level-file entry covers more than its own cell.
    static bool isMultiCell(MyElement type);

    // The rectangle an element placed at (column, row) with this level and first option covers;
    // nothing when the values define no shape: a drill or ice crusher whose direction is not 1-4,
    // an ice crusher of a level below 0, a bear under ice of a level below 1.
    static std::optional<Bounds> getBounds(MyElement type, std::int32_t column, std::int32_t row,
                                           std::int32_t level, std::int32_t option1);

    // The same cells one by one, in the order the factory places the parts (main part first); a
    // bear's in the order of its holdPositionList. Call getBounds first: the list is as long as
    // the area.
    static std::optional<std::vector<CoordinateInt>> getCells(MyElement type, std::int32_t column,
                                                              std::int32_t row, std::int32_t level,
                                                              std::int32_t option1);
};

}  // namespace m3
