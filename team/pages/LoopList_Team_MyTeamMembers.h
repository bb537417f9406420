#pragma once

// LoopList_Team_MyTeamMembers: the own team's members on the team window's My Team tab. Main thread only.

#include "team/pages/Sol_TeamMyTeamMember.h"
#include "team/pages/TeamRows.h"

namespace m3::team {

class LoopList_Team_MyTeamMembers
    : public TeamLoopListOf<LoopList_Team_MyTeamMembers, MemberData, Sol_TeamMyTeamMember> {
public:
    static constexpr const char* kRowTemplate = "Sol_TeamMyTeamMember";
};

}  // namespace m3::team
