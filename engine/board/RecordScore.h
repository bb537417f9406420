#pragma once

#include <cstdint>

namespace m3 {

// ScoreOrderEnum: the layer on which the presentation shows a score gain.
enum class ScoreOrderEnum : std::int32_t {
    ScoreOrder_Bottom = 0,
    ScoreOrder_Middle = 1,
    ScoreOrder_Top = 2,
};

// RecordScore: one score gain of the current frame, with the cell where it is shown.
struct RecordScore {
    std::int32_t column = 0;
    std::int32_t row = 0;
    std::int32_t score = 0;
    ScoreOrderEnum order = ScoreOrderEnum::ScoreOrder_Bottom;
};

}  // namespace m3
