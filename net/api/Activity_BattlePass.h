#pragma once

// Activity_BattlePass: the battle pass's record in the event list (event 28): the free and the
// paid track, one paid step per free step, and the gold stretch past the last step.

#include "net/api/ActivityInfo.h"
#include "net/api/AwardBoxBaseData.h"

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

namespace m3 {

struct ActivityBattlePassAwardConfigData : AwardBoxBaseData {
    std::int32_t level = 0;        // step number shown to the player
    std::int32_t count = 0;        // keys this step needs
    std::int32_t count_total = 0;  // keys from the start to the end of this step (client copy)
    std::int32_t max_gold = 0;     // gold stretch: most gold the safe holds
    std::int32_t cost_key = 0;     // gold stretch: keys per gold step
    std::int32_t get_gold = 0;     // gold stretch: gold per gold step
    std::int32_t max_time = 0;     // gold stretch: max_gold / get_gold (client copy)
    bool isClaimed = false;
    std::int32_t FinalAwardStartLevel = 0;  // gold stretch: the number of free steps (client copy)

    static auto JsonMembers() {
        using C = ActivityBattlePassAwardConfigData;
        return std::tuple{jsonMember<C, std::string>("award_type", &C::award_type),
                          jsonMember<C, std::string>("award", &C::award),
                          jsonMember("level", &C::level),
                          jsonMember("count", &C::count),
                          jsonMember("count_total", &C::count_total),
                          jsonMember("max_gold", &C::max_gold),
                          jsonMember("cost_key", &C::cost_key),
                          jsonMember("get_gold", &C::get_gold),
                          jsonMember("max_time", &C::max_time),
                          jsonMember("isClaimed", &C::isClaimed),
                          jsonMember("FinalAwardStartLevel", &C::FinalAwardStartLevel)};
    }
};

struct ActivityBattlePassAwardConfig {
    std::vector<ActivityBattlePassAwardConfigData> battlepass_award_free;
    std::vector<ActivityBattlePassAwardConfigData> battlepass_award_battlepass;
    ActivityBattlePassAwardConfigData final_award;
    float price = 0.0F;

    static auto JsonMembers() {
        using C = ActivityBattlePassAwardConfig;
        return std::tuple{jsonMember("battlepass_award_free", &C::battlepass_award_free),
                          jsonMember("battlepass_award_battlepass", &C::battlepass_award_battlepass),
                          jsonMember("final_award", &C::final_award), jsonMember("price", &C::price)};
    }
};

struct ActivityBattlePassData {
    std::int32_t cycling = 0;
    std::int32_t final_award = 0;
    bool is_pass = false;

    static auto JsonMembers() {
        using C = ActivityBattlePassData;
        return std::tuple{jsonMember("cycling", &C::cycling), jsonMember("final_award", &C::final_award),
                          jsonMember("is_pass", &C::is_pass)};
    }
};

class Activity_BattlePass : public ActivityInfoRecord<Activity_BattlePass> {
public:
    static constexpr std::int32_t kMaxGoldSteps = 1000;  // max_gold / get_gold

    Activity_BattlePass() { event_id = EventId(EActivityType::BattlePass); }
    ActivityBattlePassAwardConfig battlepass_config;
    ActivityBattlePassData battlepass_data;  // carried, not read
    std::int32_t final_award = 0;            // overwritten by the "status" replies
    bool is_pass = false;                    // the server's paid state, applied from a server list

    static auto OwnMembers() {
        using C = Activity_BattlePass;
        return std::tuple{jsonMember("battlepass_config", &C::battlepass_config),
                          jsonMember("battlepass_data", &C::battlepass_data),
                          jsonMember("final_award", &C::final_award), jsonMember("is_pass", &C::is_pass)};
    }

protected:
    // A free track of at least one step, one paid step each, keys per step of 0 or more,
    // positive cost_key and get_gold, at most kMaxGoldSteps gold steps, and a ladder whose key
    // totals stay inside 32 bits.
    std::string Check() const override;
};

}  // namespace m3
