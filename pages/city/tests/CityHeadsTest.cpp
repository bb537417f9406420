/*
 * Checks the rules for heads on the city map: where a head stands over a level button, how the
 * player's head moves, and which friends get a place. friendAt builds the ranking rows and rules()
 * a common map, which the tests adjust in a copy before calling PlaceCityFriends. A friend stands
 * on the level after the last one passed, so friendAt("a", 4) belongs on level 5. Each placement
 * names its source row by index, and rows are taken in the order given.
 */
#include "pages/city/CityHeads.h"

#include <gtest/gtest.h>

#include <set>

namespace m3 {
namespace city_heads_test {

RankData friendAt(std::string id, std::int32_t passed) {
    RankData r;
    r.social_id = std::move(id);
    r.level = passed;
    return r;
}

// Levels 1..20 shown, button k at (10 k, 100 k); the player has unlocked 8.
CityFriendRules rules() {
    CityFriendRules r;
    r.MaxLevelId = 60;
    r.MaxUnlockLevel = 8;
    r.MaxPassLevel = 7;
    r.Slots = 10;
    r.SpotOf = [](std::int32_t k) -> std::optional<plat::Vec2> {
        // No value means that the level has no button on this map; a friend who belongs there is
        // left out.
        if (k < 1 || k > 20) return std::nullopt;
        return plat::Vec2{10.0f * static_cast<float>(k), 100.0f * static_cast<float>(k)};
    };
    return r;
}

// From the button at (100, 200) the head is moved by 3 in x and 175 in y; the starred level adds
// another 25, giving 400.
TEST(CityHeadsTest, HeadsStandAboveTheButtonAndHigherOnAStarredLevel) {
    const plat::Vec2 plain = CityHeadPos({100.0f, 200.0f}, 0);
    const plat::Vec2 starred = CityHeadPos({100.0f, 200.0f}, 2);
    EXPECT_FLOAT_EQ(plain.x, 103.0f);
    EXPECT_FLOAT_EQ(plain.y, 375.0f);
    EXPECT_FLOAT_EQ(starred.y, 400.0f);
}

TEST(CityHeadsTest, AHeadWithoutAPreviousLevelJumpsInAndOtherwiseWalks) {
    const CityHeadMove jump = CityHeadMoveFor(false);
    const CityHeadMove walk = CityHeadMoveFor(true);
    EXPECT_TRUE(jump.Jump);
    EXPECT_FLOAT_EQ(jump.Duration, 0.6f);
    EXPECT_FLOAT_EQ(jump.Height, 400.0f);
    EXPECT_FALSE(walk.Jump);
    EXPECT_FLOAT_EQ(walk.Duration, 1.0f);
    // The curve starts and ends where it should and passes halfway at its peak half.
    const plat::Vec2 start{0.0f, 0.0f}, end{200.0f, 1000.0f};
    EXPECT_FLOAT_EQ(CityHeadJumpPoint(start, end, 400.0f, 0.0f).y, 0.0f);
    EXPECT_FLOAT_EQ(CityHeadJumpPoint(start, end, 400.0f, 1.0f).x, 200.0f);
    EXPECT_FLOAT_EQ(CityHeadJumpPoint(start, end, 400.0f, 1.0f).y, 1000.0f);
    const plat::Vec2 mid = CityHeadJumpPoint(start, end, 400.0f, 0.5f);
    EXPECT_FLOAT_EQ(mid.x, 100.0f);
    // These are the weights of a quadratic curve at its middle. The control point lies 400 above
    // the end, at 1400, so the y is 0 + 700 + 250 = 950.
    EXPECT_FLOAT_EQ(mid.y, 0.25f * 0.0f + 0.5f * 1400.0f + 0.25f * 1000.0f);
}

TEST(CityHeadsTest, FriendsStandTwoALevelSpreadAndSkipThePlayersSpot) {
    std::vector<RankData> rows = {friendAt("a", 4),  friendAt("b", 4), friendAt("c", 4),  // three on level 5
                                  friendAt("me", 2), friendAt("d", 7),                    // 8 is the player's
                                  friendAt("e", 30)};                                     // past the chapter
    // The player's own row would land on level 3, which is free and has a spot, so only this flag
    // keeps it out of the result.
    rows[3].self = true;
    const auto placed = PlaceCityFriends(rows, rules());
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(placed[0].Row, 0u);
    EXPECT_EQ(placed[1].Row, 1u);
    // Level 5 has its button at x = 50, so the pair stands at 20 and 80. The third friend there,
    // "c", gets no place.
    EXPECT_FLOAT_EQ(placed[0].Pos.x, 50.0f - 30.0f);
    EXPECT_FLOAT_EQ(placed[1].Pos.x, 50.0f + 30.0f);
    EXPECT_FLOAT_EQ(placed[1].Pos.y, 500.0f);
}

TEST(CityHeadsTest, FriendRowsFromOutsideAreClampedShownOnceAndBoundedBySlots) {
    std::vector<RankData> rows = {friendAt("a", -5), friendAt("a", 3), friendAt("b", 2000000000),
                                  friendAt("c", 2), friendAt("d", 3)};
    CityFriendRules r = rules();
    // All 60 levels get a spot here. With the 20 of rules(), the friend clamped to level 60 would
    // be dropped and the clamp would go unseen.
    r.SpotOf = [](std::int32_t k) -> std::optional<plat::Vec2> {
        if (k < 1 || k > 60) return std::nullopt;
        return plat::Vec2{0.0f, static_cast<float>(k)};
    };
    const auto placed = PlaceCityFriends(rows, r);
    std::set<std::int32_t> levels;
    for (const auto& p : placed) levels.insert(p.Level);
    ASSERT_EQ(placed.size(), 4u);    // the repeated "a" once
    EXPECT_EQ(placed[0].Level, 1);   // below 0: the first level
    EXPECT_EQ(placed[1].Level, 60);  // past the game: the last level
    // Row is the index in the input, skipped rows included: the second placement comes from row 2
    // because row 1 repeats "a".
    EXPECT_EQ(placed[1].Row, 2u);
    // Four friends could be placed, so the two returned show that Slots is the limit.
    r.Slots = 2;
    EXPECT_EQ(PlaceCityFriends(rows, r).size(), 2u);
}

// Hidden friends stay in the result and are only marked, so the caller still receives both
// placements.
TEST(CityHeadsTest, AFriendOnTheLevelJustPassedIsHiddenWhileTheHeadMoves) {
    CityFriendRules r = rules();
    r.HeadStillMoves = true;
    const auto placed = PlaceCityFriends({friendAt("a", 6), friendAt("b", 5)}, r);
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_TRUE(placed[0].Hidden);  // on 7, the player unlocked 8
    EXPECT_FALSE(placed[1].Hidden);
    r.HeadStillMoves = false;
    EXPECT_FALSE(PlaceCityFriends({friendAt("a", 6)}, r)[0].Hidden);
}

// The player has passed 20 and level 21 has no button. The friend on level 20 is skipped although
// that level has a spot, while the one on 19 stays.
TEST(CityHeadsTest, WithEveryLevelPassedFriendsOnTheLastPassedLevelAreSkipped) {
    CityFriendRules r = rules();
    r.AllLevelsPassed = true;
    r.MaxUnlockLevel = 21;
    r.MaxPassLevel = 20;
    const auto placed = PlaceCityFriends({friendAt("a", 19), friendAt("b", 18)}, r);
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0].Level, 19);
}

}  // namespace city_heads_test
}  // namespace m3
