#include "engine/board/BoardGrid.h"

#include "engine/core/EngineContext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <random>
#include <set>
#include <thread>
#include <vector>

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

using Tracked = BoardGrid<std::int32_t, true>;

// The cells a scan that noted mark must read again, by the log; none when it does not cover it.
std::optional<std::set<std::size_t>> loggedSince(const Tracked& grid, std::uint64_t mark) {
    if (!grid.cellLogCovers(mark)) {
        return std::nullopt;
    }
    std::set<std::size_t> cells;
    grid.forEachCellWrittenSince(mark, [&](std::size_t position) {
        EXPECT_TRUE(cells.insert(position).second) << "cell " << position << " visited twice";
    });
    return cells;
}

// Against a plain record of every write: a scan that read in this frame or in the last frame
// that wrote finds exactly the cells written since, from the log alone, each cell once.
TEST(BoardGridTest, CellLogListsEveryCellWrittenSinceAScanOfThisOrTheLastFrame) {
    EngineContext context;
    EngineContext::Scope scope(context);
    constexpr std::int32_t kColumns = 7;
    constexpr std::int32_t kRows = 5;
    Tracked grid;
    grid.assign(kColumns, kRows);
    grid.openCellLogFrame();
    std::mt19937 random(17);
    struct Write {
        std::uint64_t mark;
        std::size_t position;
    };
    std::vector<Write> writes;
    // The log rolls on at a frame's start only when the frame before wrote something.
    std::uint64_t windowFrom = context.boardStamp().context;
    std::uint64_t lastRoll = windowFrom;
    std::vector<std::uint64_t> scans{context.boardStamp().context};
    for (std::int32_t frame = 0; frame < 60; ++frame) {
        // Some frames write nothing: the window then stays as wide as it was.
        const auto count = static_cast<std::int32_t>(random() % 3 == 0 ? 0 : random() % 12);
        for (std::int32_t w = 0; w < count; ++w) {
            // Some cells are written again and again: each stays one entry.
            const auto column = static_cast<std::int32_t>(random() % (frame % 3 == 0 ? 2 : kColumns));
            const auto row = static_cast<std::int32_t>(random() % kRows);
            *grid.at(column, row) = frame;
            writes.push_back({context.boardStamp().context, static_cast<std::size_t>(column * kRows + row)});
            if (random() % 4 == 0) {
                scans.push_back(context.boardStamp().context);
            }
        }
        ASSERT_LE(grid.loggedEntries(), static_cast<std::size_t>(2 * kColumns * kRows));
        for (const std::uint64_t mark : scans) {
            SCOPED_TRACE(::testing::Message() << "frame " << frame << ", scan at " << mark);
            const bool recent = mark >= windowFrom;
            const auto logged = loggedSince(grid, mark);
            ASSERT_EQ(logged.has_value(), recent) << "the log covers the scans of this frame and the last";
            if (!logged) {
                continue;
            }
            std::set<std::size_t> expected;
            for (const Write& write : writes) {
                if (write.mark > mark) {
                    expected.insert(write.position);
                }
            }
            EXPECT_EQ(*logged, expected);
        }
        grid.openCellLogFrame();
        if (count > 0) {
            windowFrom = lastRoll;
            lastRoll = context.boardStamp().context;
        }
    }
}

// What closes the log until the next frame opens it: a write of the whole grid, and a write
// with no context installed (whose mark says nothing of its order).
TEST(BoardGridTest, CellLogClosesOnAWholeGridWriteOrAWriteWithoutContext) {
    struct Case {
        const char* name;
        void (*write)(Tracked&);
    };
    const Case cases[] = {
        {"a fill", [](Tracked& grid) { grid.fillRange(0, 0, 0, 0, 5); }},
        {"a new size", [](Tracked& grid) { grid.assign(3, 3); }},
        {"a write with no context",
         [](Tracked& grid) {
             // A scope cannot uninstall: the write runs on a thread of its own.
             std::thread([&grid] { *grid.at(1, 1) = 9; }).join();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EngineContext context;
        EngineContext::Scope scope(context);
        Tracked grid;
        grid.assign(3, 3);
        grid.openCellLogFrame();
        const std::uint64_t before = context.boardStamp().context;
        *grid.at(0, 1) = 1;
        ASSERT_TRUE(grid.cellLogCovers(before));
        c.write(grid);
        EXPECT_FALSE(grid.cellLogCovers(before));
        EXPECT_EQ(grid.loggedEntries(), 0u);
        // Open again: writes from here on are listed, and only those.
        grid.openCellLogFrame();
        const std::uint64_t reopened = context.boardStamp().context;
        *grid.at(2, 2) = 2;
        *grid.at(1, 1) = 3;
        const auto logged = loggedSince(grid, reopened);
        ASSERT_TRUE(logged.has_value());
        EXPECT_EQ(*logged, (std::set<std::size_t>{4, 8}));
        EXPECT_FALSE(grid.cellLogCovers(before));
    }
}

}  // namespace board_grid_test
}  // namespace m3
