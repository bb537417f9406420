/*
 * Shows the player's own team card and opens the leave and edit windows from it. Opening sends a
 * request for the team data without waiting for an answer, so the first drawing uses what
 * TeamManager already holds, and regaining focus draws from it again. Without held team data the
 * card is left as it was.
 */
#include "team/pages/Page_TeamInfoSelf.h"

#include "team/pages/TeamPageServices.h"
#include "team/pages/TeamRowLooks.h"
#include "team/pages/TeamRows.h"
#include "team/state/TeamManager.h"

#include "ui/framework/WindowHandler.h"

#include "platform/scene/Node.h"

namespace m3::team {

Page_TeamInfoSelf::Page_TeamInfoSelf() {
    CacheAssets = {"Sol_Team_Point"};
    DeclareView("Btn_Edit", "SafePanel/Btns/Btn_Edit", Btn_Edit);
    DeclareView("Btn_Leave", "SafePanel/Btns/Btn_Leave", Btn_Leave);
}

void Page_TeamInfoSelf::OnLoadedUIObj() {
    LoadCard();
    BindClick(Btn_Leave, *this, &Page_TeamInfoSelf::OnLevelnBtnClick);
    BindClick(Btn_Edit, *this, &Page_TeamInfoSelf::OnEditBtnClick);
}

void Page_TeamInfoSelf::InitData(const ui::WindowArgs&) {
    if (TeamPageServices* services = TeamPageServices::Current()) services->RequestSelfTeamInfo();
    UpdateUI();
}

void Page_TeamInfoSelf::OnRefocus(const ui::WindowArgs*) {
    UpdateUI();
}

void Page_TeamInfoSelf::UpdateUI() {
    const TeamManager* manager = TeamRowLooks::Manager();
    const auto team = manager ? manager->GetMyTeamData() : nullptr;
    if (!team) return;
    ShowCard(team->TeamInfo);
    // Set with each drawing of the card rather than once, so the edit button follows a captaincy
    // that changed while another window covered the page.
    if (plat::Node* edit = Btn_Edit.get()) edit->setActive(team->AmITheCaptain);
}

void Page_TeamInfoSelf::OnLevelnBtnClick() {
    if (ui::WindowHandler* windows = ui::WindowHandler::Current()) windows->ShowWindow("Page_TeamLeave");
}

void Page_TeamInfoSelf::OnEditBtnClick() {
    if (ui::WindowHandler* windows = ui::WindowHandler::Current())
        windows->ShowWindow("Page_TeamSelfInfoEdit");
}

}  // namespace m3::team
