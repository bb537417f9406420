#pragma once

// CityHeads: where the player's and the friends' heads stand on the city map and how the player's
// head travels to a newly unlocked level.
//
// Friend rows come from outside: a level below 0 or past the game counts as the nearest end, a
// repeated social id is shown once, the player's own row and rows past two a level or past the
// head slots are left out.

#include "net/api/RankData.h"

#include "platform/base/Math.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace m3 {

struct CityHeadMove {
    bool Jump = false;
    float Duration = 1.0f;
    float Height = 0.0f;  // of the jump curve's middle control point above the target
};

inline constexpr plat::Vec2 kCityHeadOffset{3.0f, 175.0f};
inline constexpr float kCityHeadStarLift = 25.0f;
inline constexpr float kCityFriendSpread = 30.0f;
inline constexpr int kCityFriendsPerLevel = 2;
inline constexpr float kCityHeadWait = 1.0f;        // after the unlock effect, before the move
inline constexpr float kCityFriendGrowTime = 0.3f;  // hidden friends grow back after the move

// The head's spot above a level's button (higher on a starred level).
inline plat::Vec2 CityHeadPos(plat::Vec2 buttonPos, std::int32_t stars) {
    return buttonPos + kCityHeadOffset + plat::Vec2{0.0f, stars >= 1 ? kCityHeadStarLift : 0.0f};
}

// A jump when the head has no previous level on this chapter, else a walk.
inline CityHeadMove CityHeadMoveFor(bool hasPreviousSpot) {
    return hasPreviousSpot ? CityHeadMove{false, 1.0f, 0.0f} : CityHeadMove{true, 0.6f, 400.0f};
}

// The jump's curve at t in 0..1 (start, middle control point above the target's height, end).
plat::Vec2 CityHeadJumpPoint(plat::Vec2 start, plat::Vec2 end, float height, float t);

struct CityFriendPlacement {
    std::size_t Row = 0;  // index into the rows given
    std::int32_t Level = 0;
    plat::Vec2 Pos;
    bool Hidden = false;  // stands on the level just passed: hidden until the player's head arrives
};

struct CityFriendRules {
    std::int32_t MaxLevelId = 0;
    std::int32_t MaxUnlockLevel = 0;
    std::int32_t MaxPassLevel = 0;
    bool AllLevelsPassed = false;
    bool HeadStillMoves = false;
    std::size_t Slots = 0;  // head objects the page holds
    // The head spot of a level on the chapter shown; none when it has no button there.
    std::function<std::optional<plat::Vec2>(std::int32_t)> SpotOf;
    // A level whose award row has an empty award (such levels in front of the player are skipped).
    std::function<bool(std::int32_t)> HasEmptyAward;
};

// The friends' heads of rows, in row order; a second friend on a level moves the first 30 left.
std::vector<CityFriendPlacement> PlaceCityFriends(const std::vector<RankData>& rows,
                                                  const CityFriendRules& rules);

}  // namespace m3
