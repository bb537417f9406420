/*
 * Translates between guide kinds and their table names by searching one list in both directions.
 */
#include "pages/level/EGuideType.h"

#include <array>
#include <utility>

namespace m3 {

namespace {

// A new kind needs a row here and a larger size; without the row its name does not parse and
// GuideTypeName answers "None".
constexpr std::array<std::pair<std::string_view, EGuideType>, 7> kNames{{
    {"None", EGuideType::None},
    {"BasicMatch", EGuideType::BasicMatch},
    {"BattleTarget", EGuideType::BattleTarget},
    {"BattleProp", EGuideType::BattleProp},
    {"BattleSkill", EGuideType::BattleSkill},
    {"LevelDetailProp", EGuideType::LevelDetailProp},
    {"BattleStep", EGuideType::BattleStep},
}};

}  // namespace

std::optional<EGuideType> ParseGuideType(std::string_view name) {
    for (const auto& [text, type] : kNames)
        if (text == name && type != EGuideType::None) return type;
    return std::nullopt;
}

const char* GuideTypeName(EGuideType type) {
    for (const auto& [text, member] : kNames)
        if (member == type) return text.data();
    return "None";
}

}  // namespace m3
