#pragma once

#include "engine/core/PiecesType.h"

#include <cstdint>

namespace m3 {

// RecordPiecesEffect: a special piece the level file places without a colour; the first-board
// builder creates it on its cell with a colour of its choice.
struct RecordPiecesEffect {
    RecordPiecesEffect(std::int32_t column_, std::int32_t row_, PiecesEffectType effectType_,
                       std::int32_t level_)
        : column(column_), row(row_), effectType(effectType_), level(level_) {}

    std::int32_t column;
    std::int32_t row;
    PiecesEffectType effectType;
    std::int32_t level;  // the dice level for a dice piece, else 0
};

}  // namespace m3
