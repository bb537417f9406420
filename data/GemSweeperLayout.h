#pragma once

// Gem sweeper layouts: where the gems of one square map hide. Gems are placed first-fit in a
// shuffled order, each nudged a few cells when that area is free, and the whole layout may be
// mirrored either way. A cell (x, y) has the number x * size + y.

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace m3 {

struct GemSize {
    std::int32_t Width = 0;
    std::int32_t Height = 0;
};

using OccupancyGrid = std::vector<std::vector<std::int32_t>>;  // [y][x], 1 = occupied
using CellPair = std::pair<std::int32_t, std::int32_t>;        // (x, y) or (width, height)

class GemSweeperLayout {
public:
    // Layouts that fail this many times in a row are given up (a map whose gems cannot fit).
    static constexpr int kMaxAttempts = 1000;
    static constexpr std::int32_t kMaxSide = 1024;

    // True when the area lies inside the grid and holds no occupied cell.
    static bool CheckArrayEmpty(const OccupancyGrid& grid, CellPair start, CellPair size);
    static void SetArrayOccupy(OccupancyGrid& grid, CellPair start, CellPair size);

    // The corner cell of each gem type, in type order (sizes[i] is type firstType + i); none when
    // the gems do not fit. random gives non-negative numbers.
    static std::optional<std::vector<std::int32_t>> RandGemPosList(
        std::int32_t side, const std::vector<GemSize>& sizes, const std::function<std::uint32_t()>& random);

    // True when the corners keep every gem inside the board and apart.
    static bool Fits(std::int32_t side, const std::vector<GemSize>& sizes,
                     const std::vector<std::int32_t>& corners);
};

}  // namespace m3
