#pragma once

// The three rows of the endless treasure's chain: with N steps and p taken, the window starts at p
// until it reaches the last three steps and then stays on them. A chain shorter than three steps
// shows the rows it has from its first step.

#include <cstdint>
#include <optional>

namespace m3::events {

enum class ETreasureRowState : std::int32_t { Completed, Current, Locked };

struct EndlessTreasureWindow {
    static constexpr std::int32_t kRows = 3;

    static std::int32_t Start(std::int32_t steps, std::int32_t progress) {
        if (steps <= kRows) return 0;
        return progress <= steps - kRows ? (progress < 0 ? 0 : progress) : steps - kRows;
    }
    // The step row (0 top .. 2 bottom) shows; none for another row or past the chain's end.
    static std::optional<std::int32_t> StepOf(std::int32_t row, std::int32_t steps, std::int32_t progress) {
        if (row < 0 || row >= kRows) return std::nullopt;
        const std::int32_t step = Start(steps, progress) + row;
        if (step >= steps) return std::nullopt;
        return step;
    }
    static ETreasureRowState StateOf(std::int32_t step, std::int32_t progress) {
        if (step < progress) return ETreasureRowState::Completed;
        return step == progress ? ETreasureRowState::Current : ETreasureRowState::Locked;
    }
    // Taking a step at progress moves the rows up (false: the window already stands on the last three).
    static bool Rotates(std::int32_t steps, std::int32_t progress) { return progress < steps - kRows; }
};

}  // namespace m3::events
