#pragma once

#include <cstdint>
#include <optional>

namespace m3 {

// SkillTypeEnum: the kinds of level skill. Kinds 1-14 are charged by consumed steps, kinds 100-104
// by collected pieces.
enum class SkillTypeEnum : std::int32_t {
    SkillType_None = 0,
    SkillType_Create_Vine = 1,
    SkillType_Upgrade_Snow = 2,
    SkillType_Upgrade_IceBrick = 3,
    SkillType_Create_Chocolate = 4,
    SkillType_Create_ColourStone = 5,
    SkillType_Upgrade_Mushroom = 6,
    SkillType_Upgrade_HardStone = 7,
    SkillType_Upgrade_Honey = 8,
    SkillType_Steal_Pieces = 9,
    SkillType_Repair_Fence = 10,
    SkillType_Freeze_Egg = 11,
    SkillType_Upgrade_Lamp = 12,
    SkillType_WipeOff_Jam = 13,
    SkillType_Swap_Collection = 14,
    SkillType_Create_HorVerEffect = 100,
    SkillType_Create_BombEffect = 101,
    SkillType_Create_ColorEffect = 102,
    SkillType_Create_BombLineEffect = 103,
    SkillType_Create_FishEffect = 104,
};

// The skill kind for a raw number from outside, or nothing when no kind has that code.
constexpr std::optional<SkillTypeEnum> toSkillTypeEnum(std::int32_t code) {
    if ((code >= static_cast<std::int32_t>(SkillTypeEnum::SkillType_None) &&
         code <= static_cast<std::int32_t>(SkillTypeEnum::SkillType_Swap_Collection)) ||
        (code >= static_cast<std::int32_t>(SkillTypeEnum::SkillType_Create_HorVerEffect) &&
         code <= static_cast<std::int32_t>(SkillTypeEnum::SkillType_Create_FishEffect))) {
        return static_cast<SkillTypeEnum>(code);
    }
    return std::nullopt;
}

}  // namespace m3
