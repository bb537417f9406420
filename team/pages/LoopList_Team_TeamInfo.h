#pragma once

// LoopList_Team_TeamInfo: the members of another team, on its info page. Main thread only.

#include "team/pages/Sol_TeamMember.h"
#include "team/pages/TeamRows.h"

namespace m3::team {

class LoopList_Team_TeamInfo : public TeamLoopListOf<LoopList_Team_TeamInfo, MemberData, Sol_TeamMember> {
public:
    static constexpr const char* kRowTemplate = "Sol_TeamMember";
};

}  // namespace m3::team
