/*
 * Works out where heads go on the city map, with no scene access: the caller supplies rows, rules
 * and spot lookups and gets plain positions back.
 */
#include "pages/city/CityHeads.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>

namespace m3 {

plat::Vec2 CityHeadJumpPoint(plat::Vec2 start, plat::Vec2 end, float height, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    const plat::Vec2 middle{(end.x + start.x) * 0.5f, end.y + height};
    const auto lerp = [t](plat::Vec2 a, plat::Vec2 b) { return a + (b - a) * t; };
    // A quadratic curve built from three lerps. From (0,0) to (100,50) with height 400 the middle
    // is (50,450), and t = 0.5 gives (50,237.5).
    return lerp(lerp(start, middle), lerp(middle, end));
}

std::vector<CityFriendPlacement> PlaceCityFriends(const std::vector<RankData>& rows,
                                                  const CityFriendRules& rules) {
    std::vector<CityFriendPlacement> placed;
    std::map<std::int32_t, std::vector<std::size_t>> onLevel;  // level -> indices into placed
    std::set<std::string> seen;
    const std::int32_t playerSpot = rules.AllLevelsPassed ? rules.MaxPassLevel : rules.MaxUnlockLevel;
    for (std::size_t i = 0; i < rows.size() && placed.size() < rules.Slots; ++i) {
        const RankData& row = rows[i];
        if (row.self) continue;
        // Rows without an id are not compared with each other. An id counts as seen even if its
        // row is dropped further down.
        if (!row.social_id.empty() && !seen.insert(row.social_id).second) continue;
        // Widened before the +1, so the largest 32-bit level cannot overflow. Level -5 becomes 1.
        const std::int64_t current = std::int64_t{std::max(row.level, 0)} + 1;
        const auto k = static_cast<std::int32_t>(std::min<std::int64_t>(rules.MaxLevelId, current));
        const std::optional<plat::Vec2> spot = rules.SpotOf ? rules.SpotOf(k) : std::nullopt;
        if (!spot) continue;
        if (k >= rules.MaxUnlockLevel && rules.HasEmptyAward && rules.HasEmptyAward(k)) continue;
        if (k == playerSpot) continue;
        std::vector<std::size_t>& here = onLevel[k];
        if (here.size() >= static_cast<std::size_t>(kCityFriendsPerLevel)) continue;
        plat::Vec2 pos = *spot;
        if (!here.empty()) {
            // With the spot at x = 200 the first friend moves to 170 and the second stands at 230.
            placed[here.front()].Pos = {spot->x - kCityFriendSpread, spot->y};
            pos.x += kCityFriendSpread;
        }
        const bool hidden = rules.HeadStillMoves && std::int64_t{rules.MaxUnlockLevel} == std::int64_t{k} + 1;
        here.push_back(placed.size());
        placed.push_back({i, k, pos, hidden});
    }
    return placed;
}

}  // namespace m3
