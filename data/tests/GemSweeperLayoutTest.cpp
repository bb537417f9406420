/*
 * Checks how GemSweeperLayout places gems on a square board, from exact results to general rules.
 * Scripted random numbers pin down the nudges and mirrors, while many seeded runs check that gems
 * stay inside and apart. RandGemPosList gives one corner cell per gem, in the order of the sizes
 * passed, or an empty result when the gems cannot be placed. The last test covers the occupancy
 * grid helpers directly.
 */
#include "data/GemSweeperLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <random>
#include <set>

namespace m3 {
namespace gem_sweeper_layout_test {

// Numbers handed out in order; the first of each shuffle seeds it.
std::function<std::uint32_t()> Sequence(std::deque<std::uint32_t> values) {
    // The lambda owns its copy of the numbers and uses it up, so a case's own list stays whole.
    // Once the numbers run out it returns 0.
    return [values]() mutable {
        if (values.empty()) return std::uint32_t(0);
        const std::uint32_t v = values.front();
        values.pop_front();
        return v;
    };
}

TEST(GemSweeperLayoutTest, NudgesAndMirrorsFollowTheDrawnNumbers) {
    // One 2x2 gem on a 5x5 board: shuffle seed, dx, dy, left-right, top-bottom.
    struct Case {
        const char* name;
        std::deque<std::uint32_t> numbers;
        std::int32_t cell;
    } cases[] = {
        {"no nudge, no mirror", {0, 50, 50, 100, 100}, 0},
        {"nudged 3 and 1", {0, 700, 300, 100, 100}, 3 * 5 + 1},
        {"a nudge off the board keeps the scanned corner", {0, 999, 0, 100, 100}, 0},
        {"mirrored left-right", {0, 50, 50, 900, 100}, 3 * 5},
        {"mirrored top-bottom", {0, 50, 50, 100, 900}, 3},
        {"numbers taken modulo 1000; 501 mirrors, 500 does not", {0, 1300, 50, 1501, 500}, (5 - 2 - 1) * 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto cells = GemSweeperLayout::RandGemPosList(5, {{2, 2}}, Sequence(c.numbers));
        ASSERT_TRUE(cells);
        EXPECT_EQ(*cells, std::vector<std::int32_t>{c.cell});
    }
}

TEST(GemSweeperLayoutTest, ANudgeIntoAnotherGemKeepsTheScannedCorner) {
    // Two 1x1 gems on a 2x2 board, both nudged one cell right: the first moves to (1,0), the
    // second finds (1,0) taken and stays at (0,0).
    for (std::uint32_t seed = 0; seed < 4; ++seed) {
        // The numbers are the shuffle seed, dx and dy for each of the two gems, then the two
        // mirror draws. A draw of 300 nudges by one cell and 0 by none.
        auto cells =
            GemSweeperLayout::RandGemPosList(2, {{1, 1}, {1, 1}}, Sequence({seed, 300, 0, 300, 0, 0, 0}));
        ASSERT_TRUE(cells);
        // The shuffle decides which gem is placed first, so only the set of cells is fixed: (0,0)
        // is 0 and (1,0) is 1 * 2 + 0 = 2.
        std::sort(cells->begin(), cells->end());
        EXPECT_EQ(*cells, (std::vector<std::int32_t>{0, 2}));
    }
}

TEST(GemSweeperLayoutTest, LayoutsOverManySeedsStayInsideAndApartAndUseBothMirrors) {
    // The shipped map shapes with gem sizes of the shipped kind.
    const std::vector<GemSize> kinds = {{1, 1}, {1, 2}, {2, 1}, {2, 2}, {1, 3}, {3, 1}, {2, 3}, {3, 2}};
    struct Map {
        std::int32_t side;
        std::int32_t count;
    } maps[] = {{5, 4}, {6, 5}, {7, 6}, {8, 7}, {9, 8}};
    std::int32_t first = 0;
    for (const auto& map : maps) {
        SCOPED_TRACE(map.side);
        std::vector<GemSize> sizes;
        for (std::int32_t k = 0; k < map.count; ++k)
            sizes.push_back(kinds[std::size_t(first + k) % kinds.size()]);
        // Moves the starting kind on for the next map, so the maps get different mixes: the first
        // takes kinds 0 to 3, the second 4 to 7 and then 0 again.
        first += map.count;
        std::set<std::int32_t> firstGemX;
        std::set<std::vector<std::int32_t>> distinct;
        for (std::uint32_t seed = 0; seed < 300; ++seed) {
            std::mt19937 r(seed);
            const auto cells =
                GemSweeperLayout::RandGemPosList(map.side, sizes, [&] { return std::uint32_t(r()); });
            ASSERT_TRUE(cells);
            ASSERT_EQ(cells->size(), sizes.size());
            EXPECT_TRUE(GemSweeperLayout::Fits(map.side, sizes, *cells));
            // Dividing the cell by the side gives x. A gem against the far side has x = side -
            // width, for example 8 - 3 = 5.
            firstGemX.insert((*cells)[0] / map.side);
            distinct.insert(*cells);
        }
        // Mirroring puts gems against the far side too, and the draws vary.
        EXPECT_TRUE(firstGemX.count(0) == 1 && firstGemX.count(map.side - sizes[0].Width) == 1);
        EXPECT_GT(distinct.size(), 50u);
    }
}

TEST(GemSweeperLayoutTest, GemsThatCannotFitAreRefusedInBoundedTime) {
    std::mt19937 r(1);
    auto random = [&] { return std::uint32_t(r()); };
    // The 2x2 gem fills the whole board, so the 1x1 gem has no cell in any order, and the search
    // must give up instead of trying forever.
    EXPECT_FALSE(GemSweeperLayout::RandGemPosList(2, {{2, 2}, {1, 1}}, random));
    EXPECT_FALSE(GemSweeperLayout::RandGemPosList(3, {{4, 1}}, random));
    EXPECT_FALSE(GemSweeperLayout::RandGemPosList(0, {{1, 1}}, random));
    EXPECT_FALSE(GemSweeperLayout::RandGemPosList(GemSweeperLayout::kMaxSide + 1, {{1, 1}}, random));
    EXPECT_FALSE(GemSweeperLayout::RandGemPosList(3, {{0, 1}}, random));
}

TEST(GemSweeperLayoutTest, AreaChecks) {
    OccupancyGrid grid(4, std::vector<std::int32_t>(4, 0));
    GemSweeperLayout::SetArrayOccupy(grid, {1, 2}, {2, 1});  // cells (1,2) and (2,2)
    // The grid is indexed by y first and x second, unlike the cell numbers, where x is the larger
    // step.
    EXPECT_EQ(grid[2][1], 1);
    EXPECT_EQ(grid[2][2], 1);
    // Leaving the grid counts as not empty. From (0,0) a 4x2 area covers y 0 and 1 and is free,
    // while 4x3 reaches the taken y 2; from (3,0) a width of 2 runs past x 3.
    struct Case {
        CellPair start, size;
        bool empty;
    } cases[] = {
        {{0, 0}, {4, 2}, true},  {{0, 0}, {4, 3}, false}, {{3, 0}, {2, 1}, false},
        {{0, 3}, {1, 2}, false}, {{2, 3}, {2, 1}, true},  {{-1, 0}, {1, 1}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start.first << "," << c.start.second);
        EXPECT_EQ(GemSweeperLayout::CheckArrayEmpty(grid, c.start, c.size), c.empty);
    }
}

}  // namespace gem_sweeper_layout_test
}  // namespace m3
