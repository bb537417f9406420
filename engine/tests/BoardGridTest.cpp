#include "engine/board/BoardGrid.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace m3 {
namespace board_grid_test {

// fillRange sets exactly the cells of the range that lie inside the grid, whether the range
// covers whole columns, part of them, reaches past the edges or is empty.
TEST(BoardGridTest, FillRangeSetsOnlyTheCellsOfTheRangeInsideTheGrid) {
    struct Case {
        const char* name;
        std::int32_t firstColumn, lastColumn, firstRow, lastRow;
    };
    const Case cases[] = {
        {"the whole grid", 0, 3, 0, 2},      {"whole columns in the middle", 1, 2, 0, 2},
        {"part of each column", 0, 3, 1, 1}, {"the upper rows of two columns", 1, 2, 1, 2},
        {"past every edge", -5, 9, -2, 7},   {"a corner past two edges", 2, 8, -3, 0},
        {"an empty range", 2, 1, 0, 2},      {"rows outside the grid", 0, 3, 3, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoardGrid<std::int32_t> grid;
        grid.assign(4, 3);
        for (std::int32_t col = 0; col < 4; ++col) {
            for (std::int32_t row = 0; row < 3; ++row) {
                *grid.at(col, row) = 1;
            }
        }
        grid.fillRange(c.firstColumn, c.lastColumn, c.firstRow, c.lastRow, 7);
        for (std::int32_t col = 0; col < 4; ++col) {
            for (std::int32_t row = 0; row < 3; ++row) {
                const bool inside =
                    col >= c.firstColumn && col <= c.lastColumn && row >= c.firstRow && row <= c.lastRow;
                EXPECT_EQ(*grid.at(col, row), inside ? 7 : 1) << col << "," << row;
            }
        }
    }
}

}  // namespace board_grid_test
}  // namespace m3
