#pragma once

#include "engine/blocks/ItemBase.h"

#include <cstdint>
#include <optional>

namespace m3 {

// ItemFence: a fence on one side of its cell, between two cells; blocks moves and swaps across that
// side and wears down under effects crossing it.
class ItemFence : public ItemBase {
public:
    // type: the unit step towards the side it stands on (Right (1, 0), Bottom (0, -1) ...).
    ItemFence(MatchUUIDCreator& uuidCreator, std::int32_t column, std::int32_t row, std::int32_t level,
              CoordinateInt type);

    // ---- Answers ----
    float itemMatchProcessTime() const override;

    std::optional<CoordinateInt> fenceDirectionType() const override { return DirectionType; }

    // ---- Fields ----
    CoordinateInt DirectionType{0, 0};  // unit step towards the side of its cell it stands on
};

}  // namespace m3
