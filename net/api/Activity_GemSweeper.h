#pragma once

// Activity_GemSweeper: the gem sweeper's record in the event list (event 57): the hammers given
// with a cycle, the pack and its limit, and one box award per map of the cycle's ladder.

#include "net/api/ActivityInfo.h"

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

namespace m3 {

enum class EGemSweeperActivityTimeState : std::int32_t {
    None = 1,
    Join = 2,
    CompleteHaveAward = 3,
    CompleteNoAward = 4,
    FinishHaveAward = 5,
    FinishNoAward = 6,
};

struct GemSweeperLevel {
    std::int32_t id = 0;
    std::string award;  // the map's box

    static auto JsonMembers() {
        using C = GemSweeperLevel;
        return std::tuple{jsonMember("id", &C::id), jsonMember("award", &C::award)};
    }
};

class Activity_GemSweeper : public ActivityInfoRecord<Activity_GemSweeper> {
public:
    Activity_GemSweeper() { event_id = EventId(EActivityType::GemSweeper); }
    std::string version;              // carried
    std::int32_t first_hummer = 0;    // the player's first cycle ever
    std::int32_t second_hummer = 0;   // every later cycle
    std::int32_t buy_hummer = 0;      // one pack (the gift page)
    std::int32_t buy_time_limit = 0;  // packs per cycle
    std::vector<GemSweeperLevel> level_infos;

    static auto OwnMembers() {
        using C = Activity_GemSweeper;
        return std::tuple{jsonMember("version", &C::version),
                          jsonMember("first_hummer", &C::first_hummer),
                          jsonMember("second_hummer", &C::second_hummer),
                          jsonMember("buy_hummer", &C::buy_hummer),
                          jsonMember("buy_time_limit", &C::buy_time_limit),
                          jsonMember("level_infos", &C::level_infos)};
    }
};

}  // namespace m3
