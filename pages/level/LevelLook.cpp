/*
 * Asks the battle manager afresh on every call and caches nothing. With no manager, the level type
 * and the look come back empty and the id is 0.
 */
#include "pages/level/LevelLook.h"

#include "battle/BattleManager.h"

namespace m3 {

std::optional<ELevelType> LevelLook::BattleLevelType() {
    const BattleManager* battle = BattleManager::getInstance();
    if (!battle) return std::nullopt;
    return battle->BattleData.LevelType;
}

std::optional<std::int32_t> LevelLook::OfBattle() {
    const std::optional<ELevelType> type = BattleLevelType();
    return type ? Of(*type) : std::nullopt;
}

std::int32_t LevelLook::BattleLevelId() {
    const BattleManager* battle = BattleManager::getInstance();
    return battle ? battle->CurrentLevelId : 0;
}

}  // namespace m3
