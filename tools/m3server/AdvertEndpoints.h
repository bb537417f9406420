#pragma once

// The development server's advert awards: "video_award" pays the free gift (event 2 of the served
// list) after a watched advert. The server counts them per player and server day, never the
// client: gold adverts up to the event's limit_video_gold, energy adverts at most one per
// cd_video_energy seconds. Each award goes out with a fresh ap_id; a refusal has a non-zero status
// and grants nothing.

#include "tools/m3server/ServerEndpoints.h"

namespace m3 {

inline constexpr int kFreeGiftEventId = 2;

// Statuses of a refused "video_award".
inline constexpr int kVideoAwardOverLimit = 1;  // the day's limit or the energy cool-down
inline constexpr int kVideoAwardNoEvent = 2;    // no free gift served
inline constexpr int kVideoAwardBadAsk = 3;     // an unknown action, or the event has no such award

EndpointReply VideoAward(const EndpointCall& call);

}  // namespace m3
