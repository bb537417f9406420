/*
 * Fixes the numeric codes of the item kinds and converts raw numbers to them with a range check.
 * The check tests only the two ends, so it depends on the codes running from 0 to 50 without a
 * gap.
 */
#pragma once

#include <cstdint>
#include <optional>

namespace m3 {

// ItemTypeEnum: the kinds of board item that element codes turn into.
enum class ItemTypeEnum : std::int32_t {
    // A new kind takes the next code at the end, and the upper bound in toItemTypeEnum() must then
    // move to it.
    ItemType_None = 0,
    ItemType_IceCake = 1,
    ItemType_Snow = 2,
    ItemType_Vine = 3,
    ItemType_Transmit = 4,
    ItemType_PiecesCreate = 5,
    ItemType_CollectionHole = 6,
    ItemType_RoadFinal = 7,
    ItemType_Chocolate = 8,
    ItemType_DoubleBox = 9,
    ItemType_Fly = 10,
    ItemType_Egg = 11,
    ItemType_ChocMachine = 12,
    ItemType_ColourStone = 13,
    ItemType_BearBottomIce = 14,
    ItemType_TransBoard = 15,
    ItemType_WhiteChoc = 16,
    ItemType_JellyCake = 17,
    ItemType_Jam = 18,
    ItemType_MagicStone = 19,
    ItemType_MagicBox = 20,
    ItemType_IceBrick = 21,
    ItemType_Marshmallow_Lump = 22,
    ItemType_Marshmallow_Net = 23,
    ItemType_PoppingCandy = 24,
    ItemType_Honey = 25,
    ItemType_BearInHoney = 26,
    ItemType_BlackCandy = 27,
    ItemType_HardStone = 28,
    ItemType_RocketShell = 29,
    ItemType_Fence = 30,
    ItemType_Lamp = 31,
    ItemType_FruitDish = 32,
    ItemType_Mushroom = 33,
    ItemType_IceBox = 34,
    ItemType_JellyBomb = 35,
    ItemType_CatNest = 36,
    ItemType_Cat = 37,
    ItemType_MailBox = 38,
    ItemType_SafeBox = 39,
    ItemType_Curtain = 40,
    ItemType_Potion = 41,
    ItemType_CollectionCreator = 42,
    ItemType_Drill = 43,
    ItemType_WoodBox = 44,
    ItemType_CupHolder = 45,
    ItemType_Bowling = 46,
    ItemType_Butter = 47,
    ItemType_CeramicTile = 48,
    ItemType_DogFood = 49,
    ItemType_IceCrusher = 50,
};

// The item kind for a raw number from outside, or nothing when no kind has that code.
constexpr std::optional<ItemTypeEnum> toItemTypeEnum(std::int32_t code) {
    // 50 gives ItemType_IceCrusher, while -1 and 51 give nothing. 0 gives a filled optional
    // holding ItemType_None, so a caller that needs a real kind must test for that too.
    if (code >= static_cast<std::int32_t>(ItemTypeEnum::ItemType_None) &&
        code <= static_cast<std::int32_t>(ItemTypeEnum::ItemType_IceCrusher)) {
        return static_cast<ItemTypeEnum>(code);
    }
    return std::nullopt;
}

}  // namespace m3
