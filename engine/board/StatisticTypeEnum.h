/*
 * Numbers the level statistics from 0 to 43 without a gap and supplies their count and an ordering
 * for keyed containers. Because the values are contiguous, a statistic cast to its integer can
 * index an array of StatisticTypeEnumCount entries directly.
 */
#pragma once

#include "engine/core/EnumKeyCompare.h"

#include <cstdint>

namespace m3 {

// StatisticTypeEnum: the level statistics counted per frame and sent to the presentation.
enum class StatisticTypeEnum : std::int32_t {
    Statistic_None = 0,
    Statistic_PiecesA = 1,
    Statistic_PiecesB = 2,
    Statistic_PiecesC = 3,
    Statistic_PiecesD = 4,
    Statistic_PiecesE = 5,
    Statistic_PiecesF = 6,
    Statistic_Ice = 7,
    Statistic_Snow = 8,
    Statistic_Chocolate = 9,
    Statistic_CombieFish = 10,
    Statistic_CombieLine = 11,
    Statistic_CombieWrap = 12,
    Statistic_CombieColor = 13,
    Statistic_FishWithFish = 14,
    Statistic_FishWithLine = 15,
    Statistic_FishWithWrap = 16,
    Statistic_LineWithLine = 17,
    Statistic_WrapWithLine = 18,
    Statistic_ColorWithLine = 19,
    Statistic_WrapWithWrap = 20,
    Statistic_ColorWithFish = 21,
    Statistic_ColorWithWrap = 22,
    Statistic_ColorWithColor = 23,
    Statistic_ColorStone = 24,
    Statistic_PiecesObstacle = 25,
    Statistic_CollectBear = 26,
    Statistic_FullJam = 27,
    Statistic_Marshmallow = 28,
    Statistic_Walnut = 29,
    Statistic_Balloon = 30,
    Statistic_Shell = 31,
    Statistic_SafeBox = 32,
    Statistic_Potion = 33,
    Statistic_Coin = 34,
    Statistic_WoodBox = 35,
    Statistic_Cup = 36,
    Statistic_Bowling = 37,
    Statistic_Butter = 38,
    Statistic_CeramicTile = 39,
    Statistic_DogFood = 40,
    Statistic_Dice = 41,
    Statistic_IceCrusher = 42,
    Statistic_JadeRock = 43,
};

// Kept by hand as the last value plus one: Statistic_JadeRock is 43, so the count is 44, with
// Statistic_None included. An entry appended as 44 needs 45 here, or an array of this size has no
// slot for it.
inline constexpr std::int32_t StatisticTypeEnumCount = 44;

using StatisticTypeEnumCompare = EnumKeyCompare<StatisticTypeEnum>;

}  // namespace m3
