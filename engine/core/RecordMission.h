#pragma once

#include "engine/core/EnumKeyCompare.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace m3 {

// [SECTION] MissionTypeEnum: the kinds of level target, by their fixed numbers.
enum class MissionTypeEnum : std::int32_t {
    Mission_None = 0,
    Mission_ColorA = 1,
    Mission_ColorB = 2,
    Mission_ColorC = 3,
    Mission_ColorD = 4,
    Mission_ColorE = 5,
    Mission_ColorF = 6,
    Mission_CollectA = 7,
    Mission_CollectB = 8,
    Mission_Ice = 9,
    Mission_Snow = 10,
    Mission_Chocolate = 11,
    Mission_EffectHorVer = 12,
    Mission_EffectBomb = 13,
    Mission_EffectColor = 14,
    Mission_SwapHorVer = 15,
    Mission_SwapBombHorVer = 16,
    Mission_SwapBombBomb = 17,
    Mission_SwapColorHorVer = 18,
    Mission_SwapColorBomb = 19,
    Mission_SwapColorColor = 20,
    Mission_SecondLevelFly = 21,
    Mission_FirstLevelFly = 22,
    Mission_ColourStone = 23,
    Mission_BearBottomIce = 24,
    Mission_Jam = 25,
    Mission_Marshmallow = 26,
    Mission_PoppingCandy = 27,
    Mission_BearInHoney = 28,
    Mission_HardStone = 29,
    Mission_Liquorice = 30,
    Mission_Walnut = 31,
    Mission_Lamp = 32,
    Mission_FruitDish = 33,
    Mission_SwapFishHorVer = 34,
    Mission_SwapFishBomb = 35,
    Mission_SwapFishFish = 36,
    Mission_SwapColorFish = 37,
    Mission_Balloon = 38,
    Mission_Cat = 39,
    Mission_Mail = 40,
    Mission_Pearl = 41,
    Mission_SafeBox = 42,
    Mission_Potion = 43,
    Mission_Coin = 44,
    Mission_WoodBox = 45,
    Mission_Cup = 46,
    Mission_Bowling = 47,
    Mission_Butter = 48,
    Mission_CeramicTile = 49,
    Mission_DogFood = 50,
    Mission_Dice = 51,
    Mission_IceCrusher = 52,
    Mission_JadeRock = 53,
};

inline constexpr std::int32_t MissionTypeEnumCount = 54;

// The mission kind for a raw number from outside (level files), or nothing when out of range.
constexpr std::optional<MissionTypeEnum> toMissionTypeEnum(std::int32_t value) {
    if (value >= 0 && value < MissionTypeEnumCount) {
        return static_cast<MissionTypeEnum>(value);
    }
    return std::nullopt;
}

using MissionTypeEnumCompare = EnumKeyCompare<MissionTypeEnum>;

// [SECTION] MissionUnit: one mission credit (value record).
// The options carry extra detail for the presentation: the match way of a matched piece,
// the colour a colour stone asked for, a bear's level and rotation (0/1), a fruit dish's level + 1.
struct MissionUnit {
    MissionUnit(MissionTypeEnum missionType_, std::int32_t column_, std::int32_t row_, std::int32_t count_);

    void resetPos(std::int32_t column_, std::int32_t row_);  // moves the credit to another cell

    MissionTypeEnum missionType;  // kind credited
    std::int32_t column;          // cell where the credit is shown
    std::int32_t row;
    std::int32_t count;  // units credited
    std::int32_t option_1 = 0;
    std::int32_t option_2 = 0;
};

// [SECTION] RecordMission: the credits of one event (a matched piece, a chain, a hit item).
// Pooled: taken from and handed back to the level's ObjectCache, which resets it; reset keeps
// the list's storage so that a reused record allocates nothing.
class RecordMission {
public:
    void increaseMissionUnit(const MissionUnit& unit);            // appends a copy
    void unifyMissionPos(std::int32_t column, std::int32_t row);  // every unit to this cell
    void reset();                                                 // flag false, list emptied
    bool isEmpty() const { return missionUnitList.empty(); }

    bool isPiecesCombine = false;  // the credits came from a chain that combined into a special piece
    std::vector<MissionUnit> missionUnitList;
};

}  // namespace m3
