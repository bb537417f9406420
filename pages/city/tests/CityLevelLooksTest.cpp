/*
 * Checks how a level button on the city map looks and behaves. ForHardLevel turns a difficulty
 * into the sprite names and colours for the unlocked, locked and gold looks, while
 * CityLevelStateFor and CityLevelPressable judge a level against the highest unlocked one. The
 * last two have to agree: in these cases a locked button cannot be pressed and the others can.
 */
#include "pages/city/CityLevelLooks.h"

#include "core/tests/LogCapture.h"

#include <gtest/gtest.h>

namespace m3 {
namespace city_level_looks_test {

TEST(CityLevelLooksTest, EachDifficultyHasItsSpritesColoursAndMarker) {
    struct Case {
        std::int32_t hard;
        const char* kind;
        const char* text;
        const char* shadow;
        bool logged;
    };
    const Case cases[] = {{0, "normal", "#2889ff", "#cde9f1", false},
                          {1, "hard", "#7e20da", "#f4dffa", false},
                          {2, "superhard", "#a41750", "#eecde1", false},
                          // Outside the table: the normal looks, never the last level's.
                          {3, "normal", "#2889ff", "#cde9f1", true},
                          {-1, "normal", "#2889ff", "#cde9f1", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hard);
        // A new capture for each case, made before the call, keeps one case's log lines out of the
        // next.
        test::LogCapture log;
        const CityLevelLooks looks = CityLevelLooks::ForHardLevel(c.hard);
        const std::string base = std::string("btn_checkpoint_") + c.kind;
        EXPECT_EQ(looks.Unlock, (LevelUiInfo{base, c.text, c.shadow, c.shadow}));
        // Locked and gold buttons have the same colours at every difficulty; only the sprite name
        // differs, such as btn_checkpoint_hard_locked for 1.
        EXPECT_EQ(looks.Lock, (LevelUiInfo{base + "_locked", "#737980", "#ececec", "#ececec"}));
        EXPECT_EQ(looks.Gold, (LevelUiInfo{base + "_g", "#ffffff", "#9a5818", "#9a5818"}));
        EXPECT_EQ(looks.AniName, c.kind);
        // Checked both ways: 3 and -1 must log the error, and 0 to 2 must not.
        EXPECT_EQ(log.contains("关卡类型错误"), c.logged);
    }
}

// While the head is moving, level 10 stays locked although it is already the highest unlocked one.
// Once every level is passed it is simply unlocked and no longer breathes.
TEST(CityLevelLooksTest, AButtonsStateFollowsTheHighestUnlockedLevelAndTheHeadsMove) {
    struct Case {
        const char* what;
        std::int32_t level;
        bool allPassed;
        bool headMoves;
        LevelState state;
        bool pressable;
    };
    // The highest unlocked level is 10.
    const Case cases[] = {
        {"behind it", 9, false, false, LevelState::Unlock, true},
        {"ahead of it", 11, false, false, LevelState::Lock, false},
        {"at it: breathing", 10, false, false, LevelState::Breath, true},
        {"at it while the head walks there", 10, false, true, LevelState::Lock, false},
        {"the level just passed while the head walks", 9, false, true, LevelState::Unlock, true},
        {"at it with every level passed", 10, true, false, LevelState::Unlock, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CityLevelStateFor(c.level, 10, c.allPassed, c.headMoves), c.state);
        // CityLevelPressable is not told whether every level is passed, so level 10 can be pressed
        // either way once the head stands still.
        EXPECT_EQ(CityLevelPressable(c.level, 10, c.headMoves), c.pressable);
    }
    EXPECT_TRUE(CityLevelIsGold(0, 1));
    EXPECT_FALSE(CityLevelIsGold(1, 3));   // lost once
    EXPECT_FALSE(CityLevelIsGold(-1, 0));  // no record
    // No losses alone is not enough: with 0 as the second argument the level is not gold.
    EXPECT_FALSE(CityLevelIsGold(0, 0));
}

}  // namespace city_level_looks_test
}  // namespace m3
