#pragma once

// ActivityCycleRecords: what the per-cycle event marks need of the player's event records: the
// record's current cycle and, for the endless mode, whether its map move is shown. The player
// data installs the lookup that answers from its records; without one no event has a record.
// Main thread only.

#include "core/storage/ActivityType.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace m3 {

struct UserActivityCycle {
    std::int32_t cycling = 0;     // the event's current cycle number
    bool IsShowOpenMove = false;  // endless mode only
};

class ActivityCycleRecords {
public:
    using Lookup = std::function<std::optional<UserActivityCycle>(EActivityType)>;

    ActivityCycleRecords() = delete;

    static void SetLookup(Lookup lookup);  // an empty lookup: no records
    static std::optional<UserActivityCycle> Find(EActivityType type);
};

}  // namespace m3
