#pragma once

// Page_TeamInfo: any team's card by id, with its members, and the join offer. The caller asks the
// server for the team first; the page shows the loading state until the answer comes, and every
// later answer draws it again. Joining is guarded by the join checks: teams unlocked, the team not
// full, the player's level, not already in this team (nor in any team when asking a closed team).
// A player in another team joining an open team is offered the change of team. Main thread only.

#include "team/pages/LoopList_Team_TeamInfo.h"
#include "team/pages/LoopList_Team_TeamInfo_Help.h"
#include "team/pages/TeamCardPage.h"

#include "core/app/Message.h"

#include <cstdint>
#include <vector>

namespace m3::team {

class Page_TeamInfo : public TeamCardPage {
public:
    static constexpr const char* kPageName = "Page_TeamInfo";
    static constexpr const char* kOtherTeamReply = "RECIEVE_OTHERTEAM_TEAM";

    Page_TeamInfo();
    ui::EWindowType WindowType() const override { return ui::EWindowType::Popup; }
    void OnLoadedUIObj() override;
    // args: none, or one bool (the help variant of the member list).
    void InitData(const ui::WindowArgs& args) override;
    void OnRelease() override;

    void UpDateData();
    void UpdateUI();
    void RefreshList();
    bool JoinLimitCheck(bool isJustJoin);
    void JoinCallBack(std::int32_t type);
    void OnJustJoinBtnClick();
    void OnRequestJoinBtnClick();

    const TeamData& ShownTeam() const { return _teamData; }
    bool IsShowHelps() const { return _isShowHelps; }
    LoopList_Team_TeamInfo* TeamInfoList() const { return _teamInfoLoopList.get(); }
    LoopList_Team_TeamInfo_Help* TeamInfoHelpList() const { return _teamInfoHelpLoopList.get(); }

    plat::Ref<plat::Node> Tran_BtnPar;
    plat::Ref<plat::Node> Btn_JustJoin;
    plat::Ref<plat::Node> Btn_RequestJoin;
    plat::Ref<plat::Node> Tran_Scroll;
    plat::Ref<plat::Node> Tran_Scroll_Help;
    plat::Ref<plat::Node> Tran_Loading;

private:
    void OnRecieveOtherTeam(const IMessage& msg);
    void Toast(const std::string& text);

    TeamData _teamData;
    std::vector<MemberData> _memberList;
    plat::Ref<LoopList_Team_TeamInfo> _teamInfoLoopList;
    plat::Ref<LoopList_Team_TeamInfo_Help> _teamInfoHelpLoopList;
    bool _isShowHelps = false;
};

}  // namespace m3::team
