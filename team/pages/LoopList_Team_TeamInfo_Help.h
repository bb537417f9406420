#pragma once

// LoopList_Team_TeamInfo_Help: the members of another team with the lives each gave, on its info page. Main
// thread only.

#include "team/pages/Sol_TeamMember_Help.h"
#include "team/pages/TeamRows.h"

namespace m3::team {

class LoopList_Team_TeamInfo_Help
    : public TeamLoopListOf<LoopList_Team_TeamInfo_Help, MemberData, Sol_TeamMember_Help> {
public:
    static constexpr const char* kRowTemplate = "Sol_TeamMember_Help";
};

}  // namespace m3::team
