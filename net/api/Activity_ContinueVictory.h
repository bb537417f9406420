#pragma once

// Activity_ContinueVictory: the win streak (event 1). Entry n - 1 of buff lists the boosters of
// a streak of n as an award string ("Prop_1=1+Prop_3=1").

#include "net/api/ActivityInfo.h"

#include <string>
#include <tuple>
#include <vector>

namespace m3 {

class Activity_ContinueVictory : public ActivityInfoRecord<Activity_ContinueVictory> {
public:
    Activity_ContinueVictory() { event_id = EventId(EActivityType::ContinueVictory); }
    std::vector<std::string> buff;

    static auto OwnMembers() { return std::tuple{jsonMember("buff", &Activity_ContinueVictory::buff)}; }
};

}  // namespace m3
