#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace m3 {

// CoordinateInt: a cell of the board (column from the left, row from the bottom) or a unit
// direction / offset between two cells. (-1, -1) names no cell. Copied by value.
struct CoordinateInt {
    std::int32_t column = -1;  // column of a cell, or the column step of a direction
    std::int32_t row = -1;     // row of a cell, or the row step of a direction

    constexpr CoordinateInt() = default;  // (-1, -1): no cell
    constexpr CoordinateInt(std::int32_t column_, std::int32_t row_) : column(column_), row(row_) {}

    constexpr bool equal(std::int32_t column_, std::int32_t row_) const {
        return column == column_ && row == row_;
    }
    constexpr bool equal(const CoordinateInt& other) const { return equal(other.column, other.row); }

    friend constexpr bool operator==(const CoordinateInt&, const CoordinateInt&) = default;
    // Column first, then row: the order of the board's column-major scans.
    friend constexpr auto operator<=>(const CoordinateInt&, const CoordinateInt&) = default;
};

}  // namespace m3

template <>
struct std::hash<m3::CoordinateInt> {
    std::size_t operator()(const m3::CoordinateInt& c) const noexcept {
        const auto packed = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(c.column)) << 32) |
                            static_cast<std::uint32_t>(c.row);
        return std::hash<std::uint64_t>{}(packed);
    }
};
