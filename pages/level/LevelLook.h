#pragma once

// LevelLook: the widgets' looks (WidgetLook) and the running battle's level type and id, which
// pick the look of the in-level pages. Every level page and widget paints its look through these.
//
// Main thread only.

#include "battle/EnterBattleData.h"
#include "pages/rewards/WidgetLook.h"

#include <cstdint>
#include <optional>

namespace m3 {

class LevelLook : public WidgetLook {
public:
    // The running battle's level type; none outside a battle.
    static std::optional<ELevelType> BattleLevelType();
    static std::optional<std::int32_t> OfBattle();
    static std::int32_t BattleLevelId();  // 0 outside a battle
};

}  // namespace m3
