#pragma once

// LoopList_Team_RecommendTeams: the recommended teams of the team window. Main thread only.

#include "team/pages/Sol_TeamRecommendTeam.h"
#include "team/pages/TeamRows.h"

namespace m3::team {

class LoopList_Team_RecommendTeams
    : public TeamLoopListOf<LoopList_Team_RecommendTeams, TeamRecommendData, Sol_TeamRecommendTeam> {
public:
    static constexpr const char* kRowTemplate = "Sol_TeamRecommendTeam";
};

}  // namespace m3::team
