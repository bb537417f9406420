#pragma once

// Activity_BalloonDog: the balloon dog's record in the event list (event 50): the award table
// split into tiers, each a ladder of stages counted in won levels.

#include "net/api/ActivityInfo.h"

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace m3 {

enum class EBalloonDogActivityTimeState : std::int32_t {
    None = 1,
    Join = 2,
    CanClaim = 3,
    Finish = 4,
    Complete = 5,
    TimeOver = 6,
};

struct BalloonDogAwards {
    std::int32_t level = 0;  // the stage: won levels
    std::string reward;

    static auto JsonMembers() {
        using C = BalloonDogAwards;
        return std::tuple{jsonMember("level", &C::level), jsonMember("reward", &C::reward)};
    }
};

class Activity_BalloonDog : public ActivityInfoRecord<Activity_BalloonDog> {
public:
    Activity_BalloonDog() { event_id = EventId(EActivityType::BalloonDog); }
    std::int32_t max_claim_time = 0;  // carried, not read
    std::string version;              // carried, not read
    std::vector<std::vector<BalloonDogAwards>> level_reward;

    static auto OwnMembers() {
        using C = Activity_BalloonDog;
        return std::tuple{jsonMember("max_claim_time", &C::max_claim_time),
                          jsonMember("version", &C::version), jsonMember("level_reward", &C::level_reward)};
    }

    // Empty when every tier is a non-empty list of positive, distinct stages; else what is wrong.
    // The module checks it itself so that a bad table leaves the player record as it was.
    std::string TierError() const;
    // The tier's entries; none for an index outside the table.
    const std::vector<BalloonDogAwards>* Tier(std::int32_t rank) const;
    std::optional<std::vector<std::int32_t>> TierLevels(std::int32_t rank) const;
};

}  // namespace m3
