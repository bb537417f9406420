#pragma once

// Sol_TeamSearchTeam: a team found by a search; the team window marks it waiting after a join
// request. Main thread only.

#include "team/pages/TeamListingRow.h"

namespace m3::team {

class Sol_TeamSearchTeam : public TeamListingRowOf<Sol_TeamSearchTeam, SearchTeamData> {
public:
    plat::Ref<plat::Image> Img_Frame;

protected:
    void DeclareViews(std::vector<plat::ViewField>& views) override;
};

}  // namespace m3::team
