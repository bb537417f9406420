#pragma once

// EGuideType: the kind of a tutorial step, which decides what the player does to go on. The guide
// table holds the member's name as text; a name that is no member parses as none.

#include <cstdint>
#include <optional>
#include <string_view>

namespace m3 {

enum class EGuideType : std::int32_t {
    None = 0,
    BasicMatch = 1,       // the shown swap or double tap on the board
    BattleTarget = 2,     // a board step without special handling
    BattleProp = 3,       // arm and use a booster on the board
    BattleSkill = 4,      // point at a skill object of the in-level screen
    LevelDetailProp = 5,  // tap a booster on the level start screen
    BattleStep = 6,       // a board step without special handling
};

// The member of that exact name; none for any other text ("None" included: no row shows nothing).
std::optional<EGuideType> ParseGuideType(std::string_view name);
const char* GuideTypeName(EGuideType type);

// A step on the board: every kind but None and LevelDetailProp.
constexpr bool IsBattleGuideType(EGuideType type) {
    return type != EGuideType::None && type != EGuideType::LevelDetailProp;
}

}  // namespace m3
