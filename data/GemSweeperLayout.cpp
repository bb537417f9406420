/*
 * Places rectangles at random on a square board without overlap, and checks a given placement by
 * replaying it. Both paths keep a scratch grid, ask CheckArrayEmpty before each placement and call
 * SetArrayOccupy straight after, so that each gem sees the ones before it. No state outlives a
 * call.
 */
#include "data/GemSweeperLayout.h"

#include "data/UserDataManager.h"

#include <algorithm>
#include <numeric>
#include <random>

namespace m3 {

bool GemSweeperLayout::CheckArrayEmpty(const OccupancyGrid& grid, CellPair start, CellPair size) {
    const auto [x, y] = start;
    const auto [w, h] = size;
    if (x < 0 || y < 0 || w < 0 || h < 0) return false;
    const std::int64_t rows = std::int64_t(grid.size());
    const std::int64_t cols = grid.empty() ? 0 : std::int64_t(grid[0].size());
    // The sums are 64-bit so that a large start plus a large size cannot overflow and pass the
    // border test. The first row's length stands for all rows, so they must be equally long.
    if (std::int64_t(x) + w > cols || std::int64_t(y) + h > rows) return false;
    for (std::int32_t i = 0; i < w; ++i)
        for (std::int32_t j = 0; j < h; ++j)
            if (grid[std::size_t(y + j)][std::size_t(x + i)] == 1) return false;
    return true;
}

void GemSweeperLayout::SetArrayOccupy(OccupancyGrid& grid, CellPair start, CellPair size) {
    for (std::int32_t i = 0; i < size.first; ++i)
        for (std::int32_t j = 0; j < size.second; ++j) {
            const std::size_t row = std::size_t(start.second + j);
            const std::size_t col = std::size_t(start.first + i);
            // A negative coordinate has become a huge std::size_t by now, so it is skipped like
            // one past the far border.
            if (row < grid.size() && col < grid[row].size()) grid[row][col] = 1;
        }
}

bool GemSweeperLayout::Fits(std::int32_t side, const std::vector<GemSize>& sizes,
                            const std::vector<std::int32_t>& corners) {
    if (side <= 0 || side > kMaxSide || corners.size() != sizes.size()) return false;
    OccupancyGrid grid(std::size_t(side), std::vector<std::int32_t>(std::size_t(side), 0));
    for (std::size_t k = 0; k < sizes.size(); ++k) {
        if (corners[k] < 0) return false;
        // With side 6, corner 13 gives x = 2, y = 1. Corner 36 gives x = 6 and fails the border
        // test.
        const CellPair at{corners[k] / side, corners[k] % side};
        const CellPair size{sizes[k].Width, sizes[k].Height};
        if (size.first < 1 || size.second < 1 || !CheckArrayEmpty(grid, at, size)) return false;
        SetArrayOccupy(grid, at, size);
    }
    return true;
}

std::optional<std::vector<std::int32_t>> GemSweeperLayout::RandGemPosList(
    std::int32_t side, const std::vector<GemSize>& sizes, const std::function<std::uint32_t()>& random) {
    const std::size_t n = sizes.size();
    if (side <= 0 || side > kMaxSide) return std::nullopt;
    for (const GemSize& s : sizes)
        if (s.Width < 1 || s.Height < 1 || s.Width > side || s.Height > side) return std::nullopt;

    auto shuffle = [&](std::vector<std::size_t>& order) {
        std::mt19937 rng(random());
        UserDataManager::Shuffle(order, rng);
    };
    // Gives 0 to 4 cells: a draw of 950 makes 850 / 200 = 4, and draws below 300 make 0. Without
    // the signed cast, draws under 100 would wrap.
    auto nudge = [&] { return std::max<std::int32_t>(0, (std::int32_t(random() % 1000) - 100) / 200); };

    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), std::size_t(0));
    shuffle(order);
    std::vector<CellPair> corners(n);
    for (int attempt = 0;; ++attempt) {
        if (attempt == kMaxAttempts) return std::nullopt;
        OccupancyGrid grid(std::size_t(side), std::vector<std::int32_t>(std::size_t(side), 0));
        bool placed = true;
        for (std::size_t k : order) {
            const CellPair size{sizes[k].Width, sizes[k].Height};
            std::optional<CellPair> found;
            for (std::int32_t x = 0; x <= side - size.first && !found; ++x)
                for (std::int32_t y = 0; y <= side - size.second && !found; ++y)
                    if (CheckArrayEmpty(grid, {x, y}, size)) found = CellPair{x, y};
            if (!found) {
                placed = false;
                break;
            }
            const std::int32_t dx = nudge();
            const std::int32_t dy = nudge();
            const CellPair moved{found->first + dx, found->second + dy};
            // The shift may cross the border or hit a placed gem; the first-fit spot is known to
            // be free and serves as the fallback.
            const CellPair corner = CheckArrayEmpty(grid, moved, size) ? moved : *found;
            SetArrayOccupy(grid, corner, size);
            corners[k] = corner;
        }
        if (placed) break;
        shuffle(order);
    }
    // Mirroring all gems over one axis keeps them apart. With side 6, width 2 and x = 1, columns 1
    // and 2 become 3 and 4, since 6 - 2 - 1 = 3.
    if (random() % 1000 > 500)
        for (std::size_t k = 0; k < n; ++k) corners[k].first = side - sizes[k].Width - corners[k].first;
    if (random() % 1000 > 500)
        for (std::size_t k = 0; k < n; ++k) corners[k].second = side - sizes[k].Height - corners[k].second;
    std::vector<std::int32_t> cells(n);
    for (std::size_t k = 0; k < n; ++k) cells[k] = corners[k].first * side + corners[k].second;
    return cells;
}

}  // namespace m3
