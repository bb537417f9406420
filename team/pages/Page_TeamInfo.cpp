/*
 * Shows one team's card, member list and join buttons from the reply that TeamPageServices holds.
 * InitData picks one of two member lists and then calls UpDateData, which the reply message also
 * calls, so a reply that came before the page opened and one that comes later take the same path.
 * UpDateData copies the reply into _teamData and _memberList, and the card, buttons, list and join
 * checks all read those copies. Both button handlers pass through JoinLimitCheck and then a
 * name-edit step, whose callback sends the join request or opens the replace window.
 */
#include "team/pages/Page_TeamInfo.h"

#include "team/pages/Page_TeamLockTIps.h"
#include "team/pages/TeamPageServices.h"
#include "team/pages/TeamRowLooks.h"
#include "team/pages/TeamRows.h"
#include "team/state/TeamManager.h"

#include "data/UserDataManager.h"
#include "ui/framework/WindowHandler.h"
#include "ui/overlays/Permanent_FloatTips.h"

#include "core/app/GameManager.h"
#include "core/app/MessageDispatcher.h"
#include "core/log/LogUtil.h"

#include "platform/base/Delegate.h"
#include "platform/scene/Node.h"

#include <any>

namespace m3::team {

namespace {

constexpr const char* kJoinToastKey = "TeamInfo_Join";

// Does nothing when the reference holds no node, so callers can toggle parts without checking that
// each view was bound.
void showInfoPart(const plat::Ref<plat::Node>& node, bool on) {
    if (plat::Node* n = node.get()) n->setActive(on);
}

}  // namespace

Page_TeamInfo::Page_TeamInfo() {
    CacheAssets = {"Sol_Team_Point",
                   "Sol_TeamBadge",
                   "Sol_TeamBestTeam",
                   "Sol_TeamChatBattlePassGift",
                   "Sol_TeamChatChat",
                   "Sol_TeamChatJoinAndLeaveTeam",
                   "Sol_TeamChatLife",
                   "Sol_TeamChatPar",
                   "Sol_TeamChatRequestJoin",
                   "Sol_TeamCollection_ProgressItem",
                   "Sol_TeamCollectionRank",
                   "Sol_TeamEnergyItem",
                   "Sol_TeamInfoTips",
                   "Sol_TeamMember",
                   "Sol_TeamMember_Help",
                   "Sol_TeamMyTeamMember",
                   "Sol_TeamRecommendTeam",
                   "Sol_TeamSearchTeam",
                   "Sol_Prop_Head"};
    DeclareView("Tran_BtnPar", "SafePanel/Top/Tran_BtnPar", Tran_BtnPar);
    DeclareView("Btn_JustJoin", "SafePanel/Top/Tran_BtnPar/Btn_JustJoin", Btn_JustJoin);
    DeclareView("Btn_RequestJoin", "SafePanel/Top/Tran_BtnPar/Btn_RequestJoin", Btn_RequestJoin);
    DeclareView("Tran_Scroll", "SafePanel/Center/Tran_Scroll", Tran_Scroll);
    DeclareView("Tran_Scroll_Help", "SafePanel/Center/Tran_Scroll_Help", Tran_Scroll_Help);
    DeclareView("Tran_Loading", "SafePanel/Tran_Loading", Tran_Loading);
}

void Page_TeamInfo::OnLoadedUIObj() {
    if (plat::Node* loading = Tran_Loading.get(); loading && loading->childCount() > 0) {
        plat::Node& holder = loading->child(0);
        // The loading template is made just when the holder has no children, so a holder that is
        // already filled keeps what it has and is simply switched on.
        if (holder.childCount() == 0) MakeFromTemplate("Sol_Loading", &holder, true, true, true, "", false);
        holder.setActive(true);
    }
    LoadCard();
    BindClick(Btn_JustJoin, *this, &Page_TeamInfo::OnJustJoinBtnClick);
    BindClick(Btn_RequestJoin, *this, &Page_TeamInfo::OnRequestJoinBtnClick);
    MessageDispatcher::AddListener(kOtherTeamReply, MessageHandler(this, &Page_TeamInfo::OnRecieveOtherTeam));
}

void Page_TeamInfo::OnRelease() {
    // The handler is built from the same object and method as in OnLoadedUIObj so that the
    // dispatcher can match it; left registered, it could be called on a released page.
    MessageDispatcher::RemoveListener(kOtherTeamReply,
                                      MessageHandler(this, &Page_TeamInfo::OnRecieveOtherTeam));
}

void Page_TeamInfo::InitData(const ui::WindowArgs& args) {
    // With no arguments, or a first one that is not a bool, any_cast yields no value and
    // _isShowHelps keeps its current setting.
    if (!args.empty())
        if (const bool* helps = std::any_cast<bool>(&args.front())) _isShowHelps = *helps;
    showInfoPart(Tran_Scroll, !_isShowHelps);
    showInfoPart(Tran_Scroll_Help, _isShowHelps);
    if (_isShowHelps) {
        if (plat::Node* area = Tran_Scroll_Help.get())
            _teamInfoHelpLoopList =
                plat::Ref<LoopList_Team_TeamInfo_Help>(LoopList_Team_TeamInfo_Help::AddTo(*area));
    } else if (plat::Node* area = Tran_Scroll.get()) {
        _teamInfoLoopList = plat::Ref<LoopList_Team_TeamInfo>(LoopList_Team_TeamInfo::AddTo(*area));
    }
    // Runs after the list is created, because RefreshList skips a list reference that is still
    // empty and members already at hand would not be drawn.
    UpDateData();
}

void Page_TeamInfo::OnRecieveOtherTeam(const IMessage&) {
    UpDateData();
}

void Page_TeamInfo::UpDateData() {
    const TeamPageServices* services = TeamPageServices::Current();
    const Proto_TeamInfoResp* reply = services ? services->OtherTeamInfo() : nullptr;
    // No reply yet: the join buttons are hidden too, so no join can start from team data that has
    // not arrived.
    if (!reply) {
        showInfoPart(Tran_Loading, true);
        showInfoPart(Tran_BtnPar, false);
        ShowCardLabels();
        return;
    }
    showInfoPart(Tran_Loading, false);
    showInfoPart(Tran_BtnPar, true);
    // Copies are taken because the list is given the address of _memberList, and the join handlers
    // read _teamData long after this call.
    _teamData = reply->team_info;
    _memberList = reply->member_info;
    UpdateUI();
    RefreshList();
}

void Page_TeamInfo::UpdateUI() {
    ShowCard(_teamData);
    // Exactly one of the two buttons is on: the direct join for an open team, the request for a
    // closed one.
    showInfoPart(Btn_JustJoin, _teamData.isopen);
    showInfoPart(Btn_RequestJoin, !_teamData.isopen);
}

void Page_TeamInfo::RefreshList() {
    if (_isShowHelps) {
        if (LoopList_Team_TeamInfo_Help* list = _teamInfoHelpLoopList.get())
            list->InitLoopList(&_memberList, {920, 175}, -4, {920, 20});
    } else if (LoopList_Team_TeamInfo* list = _teamInfoLoopList.get()) {
        list->InitLoopList(&_memberList, {920, 175}, -4, {920, 20});
    }
}

void Page_TeamInfo::Toast(const std::string& text) {
    TeamRowLooks::CenterToast(kJoinToastKey, text, kPageName);
}

// Stops at the first failed check and shows its toast, so a player who fails several sees one
// message. The order is unlock level, free place, required level, then current membership.
bool Page_TeamInfo::JoinLimitCheck(bool isJustJoin) {
    UserDataManager* user = UserDataManager::instance();
    const std::int32_t unlock = Page_TeamLockTIps::UnlockLevel();
    // Missing user data counts as locked. With an unlock level of 20, a MaxPassLevelId of 19 is
    // refused and 20 passes.
    if (!user || user->GetUserData().MaxPassLevelId < unlock) {
        Toast(TeamRowLooks::Localized("team_jionlimit", {unlock}));
        return false;
    }
    // A team with 30 members and a Max of 30 is full; 29 of 30 goes on to the next check.
    if (_teamData.member_num >= _teamData.Max) {
        JoinCallBack(1);
        return false;
    }
    const TeamManager* manager = TeamRowLooks::Manager();
    if (manager && _teamData.min_lv > manager->GetSelfLv()) {
        JoinCallBack(2);
        return false;
    }
    if (manager && manager->IsInTeam()) {
        const auto mine = manager->GetMyTeamData();
        // A request to a closed team is refused for a player in any team. A direct join is refused
        // just for the player's own team: a member of team 5 is stopped at team 5 but passes for
        // team 8, and OnJustJoinBtnClick then handles the change.
        if (!isJustJoin || (mine && mine->TeamId == _teamData.team_id)) {
            JoinCallBack(3);
            return false;
        }
    }
    return true;
}

// The number becomes the end of the text key, so 2 gives "team_apply_tips2". Here 1 is a full
// team, 2 a level too low, 3 a membership conflict and 4 a request being sent.
void Page_TeamInfo::JoinCallBack(std::int32_t type) {
    Toast(TeamRowLooks::Localized("team_apply_tips" + std::to_string(type)));
}

void Page_TeamInfo::OnJustJoinBtnClick() {
    TeamPageServices* services = TeamPageServices::Current();
    if (!services || !JoinLimitCheck(true)) return;
    plat::Ref<plat::Component> self(*this);
    services->CheckShowNameEditPage(true, [self, this] {
        // The callback can run after the page is gone, so this test must come before any use of
        // the page's members.
        if (!self.alive()) return;
        ui::WindowHandler* windows = ui::WindowHandler::Current();
        const TeamManager* manager = TeamRowLooks::Manager();
        // Membership is read again here, since JoinLimitCheck lets a member of another team
        // through. That player gets the replace window, with a copy of the team data, and no join
        // request is sent from here.
        if (manager && manager->IsInTeam()) {
            if (windows) windows->ShowWindow("Page_TeamReplace", {std::any(_teamData)});
            return;
        }
        if (TeamPageServices* now = TeamPageServices::Current()) now->RequestJoinTeam(_teamData.team_id);
        TeamRowLooks::ReturnToCityThenTeam(*this);
    });
}

void Page_TeamInfo::OnRequestJoinBtnClick() {
    TeamPageServices* services = TeamPageServices::Current();
    if (!services || !JoinLimitCheck(false)) return;
    plat::Ref<plat::Component> self(*this);
    services->CheckShowNameEditPage(true, [self, this] {
        if (!self.alive()) return;
        JoinCallBack(4);
        // The services are fetched again rather than captured, as the pointer from the click may
        // no longer be current when the callback runs.
        if (TeamPageServices* now = TeamPageServices::Current()) now->RequestJoinTeam(_teamData.team_id);
        ReturnBack(1, {}, true, false, nullptr);
    });
}

}  // namespace m3::team
