#pragma once

#include "engine/core/EnumKeyCompare.h"

#include <cstdint>
#include <optional>

namespace m3 {

// The enumerations that classify a match: its chain shape, the kind of hit, how it was set off,
// the combination of two swapped special pieces, and the corner of a multi-cell element.

// ChainType: shape of a chain of same-type pieces.
enum class ChainType : std::int32_t {
    ChainType_None = 0,
    ChainType_Square = 1,      // a 2x2 square (only when squares are enabled)
    ChainType_Horizontal = 2,  // a horizontal run
    ChainType_Vertical = 3,    // a vertical run
    ChainType_T = 4,           // runs joined into a T or L
    ChainType_TLine = 5,       // runs joined into a shape with a run of five or more
};

// MatchTypeEnum: kind of hit.
enum class MatchTypeEnum : std::int32_t {
    MatchType_None = 0,
    MatchType_Normal = 1,       // a piece of a line or square match
    MatchType_NormalRound = 2,  // a neighbour of a normal match
    MatchType_EffectRound = 3,  // a neighbour of a piece hit by an effect
    MatchType_Horizontal = 4,   // a horizontal line effect
    MatchType_Vertical = 5,     // a vertical line effect
    MatchType_Fish = 6,         // a fish landing on its target
    MatchType_FishRound = 7,    // the cells around a fish where it goes off
    MatchType_Bomb = 8,
    MatchType_Color = 9,        // a colour bomb
    MatchType_SwapEffect = 10,  // two swapped special pieces
    MatchType_BombWithBomb = 11,
    MatchType_ColorWithColor = 12,
    MatchType_Balloon = 13,
    MatchType_JellyCakeBomb = 14,
    MatchType_JellyBombBomb = 15,
    MatchType_MagicStone = 16,
    MatchType_MagicBox = 17,
    MatchType_StepToEffect = 18,   // an effect made from a left-over step at the end of a level
    MatchType_BearBottomIce = 19,  // each cell a collected bear under ice covered
    MatchType_Drill = 20,
};

// MatchWayEnum: how a hit was set off.
enum class MatchWayEnum : std::int32_t {
    MatchWay_None = 0,
    MatchWay_Normal = 1,                // an ordinary match or effect
    MatchWay_SwapEffect = 2,            // two special pieces swapped together
    MatchWay_SwapEffectWithNormal = 3,  // a special piece swapped with a plain piece
    MatchWay_DoubleClick = 4,           // a special piece double-tapped
    MatchWay_Collection = 5,            // a piece taken by a collection hole
    MatchWay_Auto = 6,                  // a special piece going off by itself, or a honey strike
    MatchWay_HammerProp = 7,
    MatchWay_CrossProp = 8,
    MatchWay_BombProp = 9,
    MatchWay_RandomPosProp = 10,
    MatchWay_LineProp = 11,
};

// EffectSwapEnum: combination of two swapped special pieces.
enum class EffectSwapEnum : std::int32_t {
    EffectSwap_None = 0,
    EffectSwap_LineWithLine = 1,
    EffectSwap_BombWithLine = 2,
    EffectSwap_BombWithBomb = 3,
    EffectSwap_FishWithLine = 4,
    EffectSwap_FishWithBomb = 5,
    EffectSwap_FishWithFish = 6,
    EffectSwap_ColorWithNormal = 7,
    EffectSwap_ColorWithHor = 8,
    EffectSwap_ColorWithVer = 9,
    EffectSwap_ColorWithBomb = 10,
    EffectSwap_ColorWithFish = 11,
    EffectSwap_ColorWithColor = 12,
};

// SquareCornerTypeEnum: which corner of a two-by-two element a cell holds.
enum class SquareCornerTypeEnum : std::int32_t {
    SquareCorner_None = 0,
    SquareCorner_LeftTop = 1,
    SquareCorner_RightTop = 2,
    SquareCorner_RightBottom = 3,
    SquareCorner_LeftBottom = 4,
};

// The corner for a raw number from outside (the level file's corner codes), or nothing.
constexpr std::optional<SquareCornerTypeEnum> toSquareCornerTypeEnum(std::int32_t value) {
    if (value >= 0 && value <= static_cast<std::int32_t>(SquareCornerTypeEnum::SquareCorner_LeftBottom)) {
        return static_cast<SquareCornerTypeEnum>(value);
    }
    return std::nullopt;
}

using SquareCornerTypeCompare = EnumKeyCompare<SquareCornerTypeEnum>;

}  // namespace m3
