#pragma once

#include <cstdint>

namespace m3 {

// RecordRandomAddBear: one bear under ice the bear control placed at random.
struct RecordRandomAddBear {
    RecordRandomAddBear(std::int32_t column_, std::int32_t row_, std::int32_t level_, std::int32_t rotate_)
        : column(column_), row(row_), level(level_), rotate(rotate_) {}

    std::int32_t column;  // the bear's left-top cell
    std::int32_t row;
    std::int32_t level;
    std::int32_t rotate;  // rotation as its order gave it
};

}  // namespace m3
