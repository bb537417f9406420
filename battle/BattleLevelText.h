#pragma once

#include "battle/BattleHelper.h"

#include <optional>
#include <string>
#include <string_view>

namespace m3 {

// BattleLevelText: where the battle's level texts come from in the game: the text asset named
// by the level key ("Level_12") through the resource manager, from whichever store it loads.
// Main thread.
class BattleLevelText {
public:
    // The level's text; none (logged with the key) without a resource manager, or when the asset
    // is missing, is not text or is empty.
    static std::optional<std::string> Read(std::string_view levelKey);
    // Read as the source BattleHelper::SetLevelTextSource takes.
    static BattleHelper::LevelTextSource Source();
};

}  // namespace m3
