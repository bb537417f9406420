/*
 * Counts the cells that have a tile inside the zone bounds held by the board globals, walking them
 * anew on each call.
 */
#include "engine/director/TileControl.h"

#include "engine/board/MatchDataPool.h"

namespace m3 {

TileControl::TileControl(MatchDataPool& level) : level(level) {}

std::int32_t TileControl::getCurChessBoardTileCount() const {
    const BoardGlobals& bounds = level.boardGlobals();
    std::int32_t count = 0;
    // Both ends count, so columns 2 to 4 are three columns; an end below its start gives 0.
    for (std::int32_t column = bounds.MZ_StartColumn; column <= bounds.MZ_EndColumn; ++column) {
        for (std::int32_t row = bounds.MZ_StartRow; row <= bounds.MZ_EndRow; ++row) {
            if (level.isExistTileAtColumnRow(column, row)) {
                ++count;
            }
        }
    }
    return count;
}

}  // namespace m3
