#pragma once

// The development server's live events: "get_valid_activity" answers the JSON list in the data
// folder's activities.json, served as written, or else a sample of the win streak (1), the battle
// pass (28), the fish collection (38), the new-version notice (44), the balloon dog (50), the gem
// sweeper (57), the novice party (58), the room events and the daily tasks (9), starting when the
// server first started and lasting 7 days; "battlepass" answers "update_data" and "status" with
// the pass unbought and the final award open (1) until the battle pass ends, 0 after. The sample also
// holds the advert wheel (36), whose spin ("spin2") the server draws and counts per player and day.

#include "tools/m3server/ServerEndpoints.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace m3 {

inline constexpr std::size_t kMaxActivitiesBytes = std::size_t{1} << 20;
inline constexpr std::int64_t kSampleEventSeconds = 7 * 24 * 3600;
inline constexpr const char* kActivitiesFileName = "activities.json";
inline constexpr int kSampleGemSweeperMaps = 5;  // rows of the game's gem-sweeper map table
inline constexpr int kWheelEventId = 36;
inline constexpr std::size_t kMaxWheelPieces = 64;
inline constexpr std::uint64_t kMaxWheelWeight = 1'000'000'000;

EndpointReply GetValidActivity(const EndpointCall& call);
// The list get_valid_activity answers at this moment; none, with why in error, when
// activities.json is there but refused.
std::optional<nlohmann::json> ServedActivities(const EndpointCall& call, std::string& error);
EndpointReply BattlePassActivity(const EndpointCall& call);
// The last element of the served list with that event id; none without one.
const nlohmann::json* FindServedEvent(const nlohmann::json& list, int eventId);

// "spin2": one spin of the advert wheel, drawn from the turn's configuration with r in [1, sum].
EndpointReply WheelSpin(const EndpointCall& call);
// The turn's weights, one whole number per piece, not all zero; none for a list that does not read.
std::optional<std::vector<std::uint64_t>> WheelWeights(std::string_view text, std::size_t items);
// The first piece whose running sum reaches r (r in [1, sum]): a zero weight is never picked.
std::size_t WheelPick(const std::vector<std::uint64_t>& weights, std::uint64_t r);

// The sample list for a server started at startSeconds, the new version being appVersion.
nlohmann::json SampleActivities(std::int64_t startSeconds, std::int64_t nowSeconds,
                                const std::string& appVersion);

}  // namespace m3
