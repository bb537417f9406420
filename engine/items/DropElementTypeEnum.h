#pragma once

#include "engine/core/EnumKeyCompare.h"

#include <array>
#include <cstdint>

namespace m3 {

// DropElementTypeEnum: the kinds of thing a spawner may drop, as bits: a spawner's level is a
// set of them.
enum class DropElementTypeEnum : std::int32_t {
    DropElementType_None = 0,
    DropElementType_Pieces = 1,
    DropElementType_Collect = 2,
    DropElementType_Liquorice = 4,
    DropElementType_ChameleonPieces = 8,
    DropElementType_Walnut = 16,
    DropElementType_IceBox = 32,
    DropElementType_Coin = 64,
    DropElementType_Booster = 128,
};

// Every non-zero kind, in bit order.
inline constexpr std::array<DropElementTypeEnum, 8> TotalDropAvailableList{
    DropElementTypeEnum::DropElementType_Pieces,    DropElementTypeEnum::DropElementType_Collect,
    DropElementTypeEnum::DropElementType_Liquorice, DropElementTypeEnum::DropElementType_ChameleonPieces,
    DropElementTypeEnum::DropElementType_Walnut,    DropElementTypeEnum::DropElementType_IceBox,
    DropElementTypeEnum::DropElementType_Coin,      DropElementTypeEnum::DropElementType_Booster,
};

using DropElementTypeCompare = EnumKeyCompare<DropElementTypeEnum>;

}  // namespace m3
