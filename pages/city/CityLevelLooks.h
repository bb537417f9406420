#pragma once

// CityLevelLooks: the looks of a city level button by its level's difficulty (sprite and text
// colours for locked, open and golden buttons, and the current-level marker's animation), and
// which state a button takes for the player's progress.
//
// A difficulty outside 0..2 is logged and gets the normal looks, so a reused button never keeps
// the looks of the level it showed before.

#include <cstdint>
#include <string>

namespace m3 {

enum class LevelState : std::int32_t { None = 0, Lock = 1, Unlock = 2, Breath = 3, Gold = 4 };

struct LevelUiInfo {
    std::string SpriteName;
    std::string TextColor;
    std::string ShadowColor;  // the outline shares it
    std::string OutlineColor;
    bool operator==(const LevelUiInfo&) const = default;
};

struct CityLevelLooks {
    LevelUiInfo Lock;
    LevelUiInfo Unlock;
    LevelUiInfo Gold;
    std::string AniName;

    static CityLevelLooks ForHardLevel(std::int32_t hardLevel);
};

// The state of a button for level id with U the highest unlocked level.
LevelState CityLevelStateFor(std::int32_t levelId, std::int32_t maxUnlockLevel, bool allLevelsPassed,
                             bool headStillMoves);

// A map button can be pressed up to the highest unlocked level, one less while the head has yet to
// walk to it.
inline bool CityLevelPressable(std::int32_t levelId, std::int32_t maxUnlockLevel, bool headStillMoves) {
    return std::int64_t{levelId} <= std::int64_t{maxUnlockLevel} - (headStillMoves ? 1 : 0);
}

// The golden look: passed without a loss and with a star.
inline bool CityLevelIsGold(std::int32_t lossCount, std::int32_t starCount) {
    return lossCount == 0 && starCount >= 1;
}

}  // namespace m3
