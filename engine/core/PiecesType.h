#pragma once

#include "engine/core/EnumKeyCompare.h"

#include <cstdint>
#include <optional>

namespace m3 {

// PiecesType: the colour or special kind of a piece. A-F are the six plain colours;
// PiecesType_Color (7) is a type value, distinct from the colour-bomb effect.
enum class PiecesType : std::int32_t {
    PiecesType_None = 0,
    PiecesType_A = 1,
    PiecesType_B = 2,
    PiecesType_C = 3,
    PiecesType_D = 4,
    PiecesType_E = 5,
    PiecesType_F = 6,
    PiecesType_Color = 7,
    PiecesType_CollectA = 8,
    PiecesType_CollectB = 9,
    PiecesType_Liquorice = 10,
    PiecesType_Walnut = 11,
    PiecesType_Balloon = 12,
    PiecesType_Shell = 13,
    PiecesType_Coin = 14,
    PiecesType_JadeRock = 15,
};

// PiecesEffectType: the special effect a piece carries.
enum class PiecesEffectType : std::int32_t {
    PiecesEffect_None = 0,
    PiecesEffect_Fish = 1,
    PiecesEffect_Vertical = 2,
    PiecesEffect_Horizontal = 3,
    PiecesEffect_Bomb = 4,
    PiecesEffect_Color = 5,
    PiecesEffect_Chameleon = 6,
    PiecesEffect_Gift = 7,
    PiecesEffect_Dice = 8,
};

// The piece type for a raw number from outside, or nothing when out of range.
constexpr std::optional<PiecesType> toPiecesType(std::int32_t value) {
    if (value >= 0 && value <= static_cast<std::int32_t>(PiecesType::PiecesType_JadeRock)) {
        return static_cast<PiecesType>(value);
    }
    return std::nullopt;
}

// The effect for a raw number from outside, or nothing when out of range.
constexpr std::optional<PiecesEffectType> toPiecesEffectType(std::int32_t value) {
    if (value >= 0 && value <= static_cast<std::int32_t>(PiecesEffectType::PiecesEffect_Dice)) {
        return static_cast<PiecesEffectType>(value);
    }
    return std::nullopt;
}

using PiecesEffectTypeCompare = EnumKeyCompare<PiecesEffectType>;

}  // namespace m3
