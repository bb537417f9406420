#pragma once

// The development server's room events: the medal race (26, "new_medal_game"), the one-hour PK
// (45, "one_hour_game"), the speed race (40, "speedrace"), the endless-mode race (46,
// "endless_mode") and the team collection (34, "new_collection"). Rooms are simulated: made-up
// members seeded by the room id whose scores grow with the server's clock, the player's own
// entry marked is_self, ranks 1 to n by score. A score below 0 or above kMaxRoomScore, or a
// room id the server did not give the player, is refused with 400. The rooms given out are kept
// in memory, per data folder and player, for the life of the process.

#include "tools/m3server/ServerEndpoints.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <span>

namespace m3 {

inline constexpr std::int64_t kMaxRoomScore = 1000000;
inline constexpr std::int64_t kSampleMedalAwardSeconds = 3600;  // settlement after the end
inline constexpr std::int64_t kSampleEndlessAwardSeconds = 3600;
inline constexpr std::int64_t kSamplePKRoomSeconds = 3600;
inline constexpr int kSampleSpeedRaceMaxScore = 10;
inline constexpr int kSampleSpeedRaceAwardMember = 3;

std::span<const Endpoint> RoomEndpoints();

// The five sample events of a server started at startSeconds (cycle 1, lasting a week).
nlohmann::json SampleRoomActivities(std::int64_t startSeconds, std::int64_t nowSeconds);

}  // namespace m3
