/*
 * Registers the team pages, their rows and their lists under the names by which templates and the
 * window framework find them, then declares the assets to pool for the main team page. It is all
 * done by one function, meant to run before any of these pages is opened.
 */
#include "team/pages/TeamPageTypes.h"

#include "team/pages/LoopList_Team_Chat.h"
#include "team/pages/LoopList_Team_MyTeamMembers.h"
#include "team/pages/LoopList_Team_RecommendTeams.h"
#include "team/pages/LoopList_Team_SearchTeam.h"
#include "team/pages/LoopList_Team_TeamInfo.h"
#include "team/pages/LoopList_Team_TeamInfo_Help.h"
#include "team/pages/Page_Team.h"
#include "team/pages/Page_TeamCreateName.h"
#include "team/pages/Page_TeamEnergy.h"
#include "team/pages/Page_TeamExpelMember.h"
#include "team/pages/Page_TeamInfo.h"
#include "team/pages/Page_TeamInfoSelf.h"
#include "team/pages/Page_TeamLeave.h"
#include "team/pages/Page_TeamLockTIps.h"
#include "team/pages/Page_TeamReplace.h"
#include "team/pages/Page_TeamSelectTeamBadge.h"
#include "team/pages/Page_TeamSelfInfoEdit.h"
#include "team/pages/Sol_TeamBestTeam.h"
#include "team/pages/Sol_TeamEnergyItem.h"
#include "team/pages/Sol_Team_Point.h"

#include "resources/ResourceManager.h"

#include "platform/registry/TypeRegistry.h"

namespace m3::team {

// A class missing from this list cannot be found by its name, so a new page, row or list needs a
// line here.
void registerTeamPageTypes(plat::TypeRegistry& types) {
    // Sol_Team_Point stands for the whole list: once it is registered, a repeated call adds
    // nothing. Taking it out of the list would break this check.
    if (types.find<Sol_Team_Point>()) return;
    types.add<Sol_Team_Point>("Sol_Team_Point");
    // Windows name MyUIBase as their base as well, while the rows and lists below are registered
    // without one.
    types.add<Page_Team, MyUIBase>(Page_Team::kPageName);
    types.add<Page_TeamSelectTeamBadge, MyUIBase>(Page_TeamSelectTeamBadge::kPageName);
    types.add<Sol_TeamBadge>("Sol_TeamBadge");
    types.add<Page_TeamLockTIps, MyUIBase>(Page_TeamLockTIps::kPageName);
    types.add<Page_TeamLeave, MyUIBase>(Page_TeamLeave::kPageName);
    types.add<Page_TeamInfo, MyUIBase>(Page_TeamInfo::kPageName);
    types.add<Page_TeamCreateName, MyUIBase>(Page_TeamCreateName::kPageName);
    types.add<Page_TeamSelfInfoEdit, MyUIBase>(Page_TeamSelfInfoEdit::kPageName);
    types.add<Page_TeamInfoSelf, MyUIBase>(Page_TeamInfoSelf::kPageName);
    types.add<Page_TeamExpelMember, MyUIBase>(Page_TeamExpelMember::kPageName);
    types.add<Page_TeamReplace, MyUIBase>(Page_TeamReplace::kPageName);
    types.add<Page_TeamEnergy, MyUIBase>(Page_TeamEnergy::kPageName);
    // The name comes from the class's own constant, as with the pages, so a change there carries
    // over to here. The entries spelled out as strings have to be changed by hand.
    types.add<Sol_TeamEnergyItem>(Sol_TeamEnergyItem::kTemplate);
    types.add<Sol_TeamMyTeamMember>("Sol_TeamMyTeamMember");
    types.add<Sol_TeamMember>("Sol_TeamMember");
    types.add<Sol_TeamMember_Help>("Sol_TeamMember_Help");
    types.add<Sol_TeamRecommendTeam>("Sol_TeamRecommendTeam");
    types.add<Sol_TeamSearchTeam>("Sol_TeamSearchTeam");
    types.add<Sol_TeamBestTeam>("Sol_TeamBestTeam");
    types.add<LoopList_Team_Chat>("LoopList_Team_Chat");
    types.add<LoopList_Team_MyTeamMembers>("LoopList_Team_MyTeamMembers");
    types.add<LoopList_Team_RecommendTeams>("LoopList_Team_RecommendTeams");
    types.add<LoopList_Team_SearchTeam>("LoopList_Team_SearchTeam");
    types.add<LoopList_Team_TeamInfo>("LoopList_Team_TeamInfo");
    types.add<LoopList_Team_TeamInfo_Help>("LoopList_Team_TeamInfo_Help");
    // The resource manager should exist by the first call, because a later call returns at the
    // check above and never gets here.
    if (ResourceManager* resources = ResourceManager::instance())
        resources->DeclarePoolAssets(Page_Team::kPageName, Page_Team::PoolAssets());
}

}  // namespace m3::team
