/*
 * Maps a level's difficulty to sprite names and colours, and the player's progress to a button
 * state. Both are plain lookups without stored state.
 */
#include "pages/city/CityLevelLooks.h"

#include "core/log/LogUtil.h"

namespace m3 {

CityLevelLooks CityLevelLooks::ForHardLevel(std::int32_t hardLevel) {
    struct Row {
        const char* kind;
        const char* text;
        const char* shadow;
    };
    static constexpr Row kRows[] = {{"normal", "#2889ff", "#cde9f1"},
                                    {"hard", "#7e20da", "#f4dffa"},
                                    {"superhard", "#a41750", "#eecde1"}};
    if (hardLevel < 0 || hardLevel > 2) {
        LogUtil::LogError("关卡类型错误 HardLevel = " + std::to_string(hardLevel));
        hardLevel = 0;
    }
    const Row& row = kRows[hardLevel];
    // Difficulty 1 gives btn_checkpoint_hard for the open button, with _locked and _g added for
    // the locked and golden ones.
    const std::string base = std::string("btn_checkpoint_") + row.kind;
    CityLevelLooks looks;
    looks.Lock = {base + "_locked", "#737980", "#ececec", "#ececec"};
    looks.Unlock = {base, row.text, row.shadow, row.shadow};
    looks.Gold = {base + "_g", "#ffffff", "#9a5818", "#9a5818"};
    looks.AniName = row.kind;
    return looks;
}

LevelState CityLevelStateFor(std::int32_t levelId, std::int32_t maxUnlockLevel, bool allLevelsPassed,
                             bool headStillMoves) {
    // Only the highest unlocked level depends on the flags. It stays locked while the head is on
    // its way, and once all levels are passed it is an ordinary open one.
    if (levelId < maxUnlockLevel) return LevelState::Unlock;
    if (levelId > maxUnlockLevel) return LevelState::Lock;
    if (allLevelsPassed) return LevelState::Unlock;
    return headStillMoves ? LevelState::Lock : LevelState::Breath;
}

}  // namespace m3
