#pragma once

#include "engine/core/EnumKeyCompare.h"

#include <cstdint>

namespace m3 {

// ChessBoardStateEnum: the per-cell state counters of the board model. A state holds on a cell
// while its counter is above 0.
enum class ChessBoardStateEnum : std::int32_t {
    ChessBoardState_None = 0,
    ChessBoardState_ForbidFill = 1,   // the cell must not be refilled (an effect or locked move waits on it)
    ChessBoardState_SingleMatch = 2,  // a single-cell strike is pending; its piece cannot be swapped
};

using ChessBoardStateEnumCompare = EnumKeyCompare<ChessBoardStateEnum>;

}  // namespace m3
