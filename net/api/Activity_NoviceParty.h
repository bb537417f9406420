#pragma once

// Activity_NoviceParty: the novice party's record in the event list (event 58): the prize
// wheel's steps in order, each the spin it belongs to, the coins it needs and its prize.

#include "net/api/ActivityInfo.h"

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

namespace m3 {

enum class ENovicePartyActivityTimeState : std::int32_t {
    None = 1,
    Join = 2,
    Finish = 3,
    Complete = 4,
    TimeOver = 5,
};

struct NovicePartyActivityConfig {
    std::int32_t time = 0;   // the spin, counted from 1
    std::int32_t coins = 0;  // coins the spin needs
    std::string award_type;
    std::string award;

    static auto JsonMembers() {
        using C = NovicePartyActivityConfig;
        return std::tuple{jsonMember("time", &C::time), jsonMember("coins", &C::coins),
                          jsonMember("award_type", &C::award_type), jsonMember("award", &C::award)};
    }
};

class Activity_NoviceParty : public ActivityInfoRecord<Activity_NoviceParty> {
public:
    Activity_NoviceParty() { event_id = EventId(EActivityType::NoviceParty); }
    std::vector<NovicePartyActivityConfig> configs;

    static auto OwnMembers() { return std::tuple{jsonMember("configs", &Activity_NoviceParty::configs)}; }

    // Empty when every step's spin is 1 or more and its coins 0 or more; else what is wrong.
    // The module checks it itself so that a bad wheel leaves the player record as it was.
    std::string StepError() const;
};

}  // namespace m3
