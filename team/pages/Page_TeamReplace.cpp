/*
 * Shows the player's current team beside a new one and, on confirmation, asks the server to
 * switch. InitData copies the new team into _newTeamData, and OnOkBtnClick later takes the team id
 * from that copy. _waiting stays raised from the accepted tap until ChangeTeamCallback, which
 * either goes through the city to the team window or shows a toast and steps back two pages.
 */
#include "team/pages/Page_TeamReplace.h"

#include "team/pages/TeamPageServices.h"
#include "team/pages/TeamRowLooks.h"
#include "team/pages/TeamRows.h"
#include "team/state/TeamManager.h"

#include "core/log/LogUtil.h"

#include "platform/scene/Node.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <any>
#include <optional>

namespace m3::team {

Page_TeamReplace::Page_TeamReplace() {
    IsCallSystemBack = true;
    IsShowShade = true;
    IsHandleShadeClick = true;
    const std::string center = "SafePanel/Tran_Center/";
    DeclareView("Btn_Close", "SafePanel/Btn_Close", Btn_Close);
    DeclareView("Btn_Ok", "SafePanel/Btn_Ok", Btn_Ok);
    DeclareView("Btn_Cancel", "SafePanel/Btn_Cancel", Btn_Cancel);
    DeclareView("Tran_Center", "SafePanel/Tran_Center", Tran_Center);
    DeclareView("Txt_CurrentTeamName", center + "Txt_CurrentTeamName", Txt_CurrentTeamName);
    DeclareView("Img_CurrentTeamHead", center + "Img_CurrentTeamHead", Img_CurrentTeamHead);
    DeclareView("Txt_NewTeamName", center + "Txt_NewTeamName", Txt_NewTeamName);
    DeclareView("Img_NewTeamHead", center + "Img_NewTeamHead", Img_NewTeamHead);
}

void Page_TeamReplace::OnLoadedUIObj() {
    BindClick(Btn_Close, *this, &Page_TeamReplace::OnCancelBtnClick);
    BindClick(Btn_Cancel, *this, &Page_TeamReplace::OnCancelBtnClick);
    BindClick(Btn_Ok, *this, &Page_TeamReplace::OnOkBtnClick);
}

void Page_TeamReplace::InitData(const ui::WindowArgs& args) {
    // The pointer form of any_cast gives null instead of throwing, so a wrong argument type ends
    // up in the same branch as no argument.
    const TeamData* team = args.empty() ? nullptr : std::any_cast<TeamData>(&args[0]);
    if (!team) {
        LogUtil::LogError("Page_TeamReplace: opened without the new team");
        ReturnBack(1, {}, true, false, nullptr);
        return;
    }
    _newTeamData = *team;
    const TeamManager* manager = TeamRowLooks::Manager();
    // Without a manager or a current team the page still opens, drawing badge 0 and an empty name
    // for the current side.
    const std::optional<TeamData> current = manager ? manager->TeamInfo() : std::nullopt;
    TeamRowLooks::ShowBadge(Img_CurrentTeamHead.get(), current ? current->badge : 0);
    TeamRowLooks::SetPlayerText(Txt_CurrentTeamName.get(), current ? current->name : std::string());
    TeamRowLooks::ShowBadge(Img_NewTeamHead.get(), _newTeamData.badge);
    TeamRowLooks::SetPlayerText(Txt_NewTeamName.get(), _newTeamData.name);
}

void Page_TeamReplace::OnCancelBtnClick() {
    ReturnBack(1, {}, true, false, nullptr);
}

void Page_TeamReplace::OnOkBtnClick() {
    TeamPageServices* services = TeamPageServices::Current();
    if (_waiting || !services) return;
    // Raised before the request so that an answer delivered during the call would still find it
    // set and clear it; set afterwards, it could stay raised and block the button.
    _waiting = true;
    plat::Ref<plat::Component> self(*this);
    services->ChangeTeam(_newTeamData.team_id, [self, this](bool isOk) {
        if (self.alive()) ChangeTeamCallback(isOk);
    });
}

void Page_TeamReplace::ChangeTeamCallback(bool isOk) {
    _waiting = false;
    if (isOk) {
        TeamRowLooks::ReturnToCityThenTeam(*this);
        return;
    }
    TeamRowLooks::CenterToast("Team_Change", TeamRowLooks::Localized("team_change_tips"), kPageName);
    ReturnBack(2, {}, true, false, nullptr);
}

}  // namespace m3::team
