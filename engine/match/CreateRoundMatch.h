#pragma once

#include "engine/core/CoordinateInt.h"
#include "engine/core/PiecesType.h"

#include <cstdint>

namespace m3 {

// CreateRoundMatch: a cell of a normal match whose neighbours are hit afterwards. Copied by value.
struct CreateRoundMatch {
    CreateRoundMatch() = default;
    CreateRoundMatch(std::int32_t column, std::int32_t row, PiecesType piecesType_)
        : coordinate(column, row), piecesType(piecesType_) {}

    CoordinateInt coordinate;                             // the matched cell
    PiecesType piecesType = PiecesType::PiecesType_None;  // the colour that matched there
};

}  // namespace m3
