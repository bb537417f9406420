#pragma once

// Sol_TeamRecommendTeam: a recommended team. A join request sent to it ("TEAM_JOINREQ_CALLBACK"
// with its id) turns the join button into the waiting mark at once. Main thread only.

#include "team/pages/TeamListingRow.h"

#include "core/app/Message.h"

namespace m3::team {

class Sol_TeamRecommendTeam : public TeamListingRowOf<Sol_TeamRecommendTeam, TeamRecommendData> {
public:
    static constexpr const char* kJoinRequestSent = "TEAM_JOINREQ_CALLBACK";

    void OnRecieveJoinReqCallBack(const IMessage& msg);

    plat::Ref<plat::Image> Img_BgLight;

protected:
    void DeclareViews(std::vector<plat::ViewField>& views) override;
    void OnLoadedUIObj() override;
    void onDestroy() override;
};

}  // namespace m3::team
