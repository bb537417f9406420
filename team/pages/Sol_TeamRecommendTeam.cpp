/*
 * Adds to the shared listing row what the recommended and the searched team differ in. Both bind
 * one image of their own and leave the rest to DeclareListingViews; the recommended row also
 * listens for sent join requests.
 */
#include "team/pages/Sol_TeamRecommendTeam.h"

#include "team/pages/Sol_TeamSearchTeam.h"

#include "core/app/MessageDispatcher.h"

#include <any>

namespace m3::team {

void Sol_TeamRecommendTeam::DeclareViews(std::vector<plat::ViewField>& views) {
    views.push_back(plat::bindView("Img_BgLight", "Img_BgLight", Img_BgLight));
    DeclareListingViews(views);
}

void Sol_TeamRecommendTeam::OnLoadedUIObj() {
    // The override replaces the base's setup, so that has to be called explicitly.
    TeamListingRowOf::OnLoadedUIObj();
    MessageDispatcher::AddListener(kJoinRequestSent,
                                   MessageHandler(this, &Sol_TeamRecommendTeam::OnRecieveJoinReqCallBack));
}

void Sol_TeamRecommendTeam::onDestroy() {
    // Mirrors OnLoadedUIObj: without a loaded UI no listener was added.
    if (HasLoadUI())
        MessageDispatcher::RemoveListener(
            kJoinRequestSent, MessageHandler(this, &Sol_TeamRecommendTeam::OnRecieveJoinReqCallBack));
}

void Sol_TeamRecommendTeam::OnRecieveJoinReqCallBack(const IMessage& msg) {
    const auto* teamId = std::any_cast<std::string>(&msg.Data);
    // Every loaded row hears the message, so only the one with the same team id reacts; data that
    // is not a string is ignored.
    if (!teamId || *teamId != Data_.team_id) return;
    ShowWaiting(true);
}

void Sol_TeamSearchTeam::DeclareViews(std::vector<plat::ViewField>& views) {
    views.push_back(plat::bindView("Img_Frame", "Img_Frame", Img_Frame));
    DeclareListingViews(views);
}

}  // namespace m3::team
