#pragma once

// The development server's daily tasks: the task event (9) of its sample list, and
// "everyday_task_awards_claim", which grants an activeness award of the served task set once
// per player and set, each grant under a fresh award payback id.

#include "tools/m3server/ServerEndpoints.h"

#include <nlohmann/json.hpp>

#include <cstdint>

namespace m3 {

inline constexpr std::int64_t kTaskDaySeconds = 86'400;

// The sample's task event: base (the event's common members) with the task set of the UTC day
// of nowSeconds. Its log-in task counts as done, so its first award can be claimed by hand.
nlohmann::json SampleTaskEvent(nlohmann::json base, std::int64_t nowSeconds);

// Status 0: granted; 2: the served list has no task set or no such award; 5: the set is not the
// served one (another day) or the reported tasks do not reach the award's activeness; 6: this
// player claimed it already. Members of the wrong type are 400.
EndpointReply EverydayTaskAwardsClaim(const EndpointCall& call);

}  // namespace m3
