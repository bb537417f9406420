#pragma once

#include "engine/core/CoordinateInt.h"

#include <cstdint>
#include <optional>

namespace m3 {

// DirectionTypeEnum: the way an element points (drills, ice crushers, magic stones), as the
// level file numbers it. Rows grow upward, so Top is row + 1.
enum class DirectionTypeEnum : std::int32_t {
    Direction_None = 0,
    Direction_Top = 1,
    Direction_Right = 2,
    Direction_Down = 3,
    Direction_Left = 4,
};

// The direction for a raw number from outside, or nothing when no direction has that code.
constexpr std::optional<DirectionTypeEnum> toDirectionTypeEnum(std::int32_t code) {
    if (code >= static_cast<std::int32_t>(DirectionTypeEnum::Direction_None) &&
        code <= static_cast<std::int32_t>(DirectionTypeEnum::Direction_Left)) {
        return static_cast<DirectionTypeEnum>(code);
    }
    return std::nullopt;
}

// The cell step of a direction; (0, 0) for Direction_None.
constexpr CoordinateInt directionToCoordinate(DirectionTypeEnum direction) {
    switch (direction) {
        case DirectionTypeEnum::Direction_Top: return {0, 1};
        case DirectionTypeEnum::Direction_Right: return {1, 0};
        case DirectionTypeEnum::Direction_Down: return {0, -1};
        case DirectionTypeEnum::Direction_Left: return {-1, 0};
        default: return {0, 0};
    }
}

}  // namespace m3
