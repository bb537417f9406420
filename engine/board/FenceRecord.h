#pragma once

#include "engine/core/CoordinateInt.h"

#include <cstdint>

namespace m3 {

// FenceRecord: a fence the level placed (cell and side), kept for the fence-repair skill.
struct FenceRecord {
    FenceRecord(std::int32_t column_, std::int32_t row_, CoordinateInt posType_)
        : column(column_), row(row_), posType(posType_) {}

    std::int32_t column;
    std::int32_t row;
    CoordinateInt posType;  // unit step of the fenced side
};

}  // namespace m3
