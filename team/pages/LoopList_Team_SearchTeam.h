#pragma once

// LoopList_Team_SearchTeam: the teams a search found, on the team window. Main thread only.

#include "team/pages/Sol_TeamSearchTeam.h"
#include "team/pages/TeamRows.h"

namespace m3::team {

class LoopList_Team_SearchTeam
    : public TeamLoopListOf<LoopList_Team_SearchTeam, SearchTeamData, Sol_TeamSearchTeam> {
public:
    static constexpr const char* kRowTemplate = "Sol_TeamSearchTeam";
};

}  // namespace m3::team
