#pragma once

// ActivityServices: what the event records' operations ask of other systems: the analytics hub's
// miscellaneous records, the balloon-dog rewards of the running event's configuration, and the
// teams server's join count. The defaults know no event configuration, record nothing and report
// no team log-in (a count of 0, which the teams server also reports before its first log-in).

#include <cstdint>
#include <optional>
#include <vector>

namespace m3 {

class ActivityServices {
public:
    virtual ~ActivityServices() = default;

    // Analytics: a miscellaneous record (its reason and values) for every tracker.
    virtual void RecordSundry(std::int32_t reason, const std::vector<std::int32_t>& values) {
        (void)reason, (void)values;
    }
    // The stage each balloon-dog reward of that rank unlocks at, in the configuration's order;
    // none without a running configuration or for a rank it does not have.
    virtual std::optional<std::vector<std::int32_t>> BalloonDogRewardLevels(std::int32_t rank) {
        (void)rank;
        return std::nullopt;
    }
    // Teams joined, as the teams server reported at its last log-in; 0 until then.
    virtual std::int32_t JoinTeamCount() { return 0; }
};

}  // namespace m3
