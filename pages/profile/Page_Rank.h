#pragma once

// Page_Rank: the full-screen leaderboard: one tab per list the channel offers (players by level,
// teams, social friends), each a recycling list scrolled to the player's own row. The level and
// team lists are filled once per page from what the team socket last stored; the friend list is
// asked for by the page and filled anew each time its tab is chosen. A row of a player in a team,
// or a team row, opens the team bubble at its badge; the next click or drag closes it.
//
// Main thread only.

#include "pages/profile/RankRows.h"
#include "pages/rewards/TeamWidgets.h"

#include "ui/framework/MyUIBase.h"

#include "core/app/Message.h"

#include "platform/base/Ref.h"

#include <vector>

namespace m3::plat {
class Button;
class Image;
class Node;
}  // namespace m3::plat

namespace m3 {

class Page_Rank : public MyUIBase {
public:
    static constexpr float kItemWidth = 1060.0f;
    static constexpr float kItemHeight = 218.0f;
    static constexpr float kExtraHeight = 80.0f;
    static constexpr float kTipShortHeight = 76.0f;
    static constexpr float kTipConnectHeight = 188.0f;
    static constexpr float kScrollSeconds = 0.2f;

    Page_Rank();

    ui::EWindowType WindowType() const override { return ui::EWindowType::FullScreen; }
    void OnLoadedUIObj() override;
    void InitData(const ui::WindowArgs&) override { ChangeLabelType(ERankType::Level); }
    void OnRelease() override;
    void HandleOnScreenClick() override;
    void HandleOnDrag(plat::Vec2 offset) override;

    void ChangeLabelType(ERankType labelType);
    void OnPlayerRankBtnClick() { ChangeLabelType(ERankType::Level); }
    void OnTeamRankBtnClick() { ChangeLabelType(ERankType::Team); }
    void OnFriendRankBtnClick() { ChangeLabelType(ERankType::Friend); }
    void LoadLevelRankInfo();
    void LoadTeamRankInfo();
    void LoadFriendRankInfo();
    void GetFriends();
    void OnLoginFbBtnClick();
    void OnItemBtnClick(Sol_RankLevel& row);
    void OnItemBtnClick(Sol_RankFriend& row);
    void OnItemBtnClick(team::Sol_TeamBestTeam& row);
    void ShowMemberTips(bool show);

    ERankType LabelType() const { return _labelType; }
    const std::vector<ERankType>& Tabs() const { return _tabs; }
    LoopList_Rank_Levels* LevelsList() const { return _levelsRankList.get(); }
    LoopList_Rank_Teams* TeamsList() const { return _teamsRankList.get(); }
    LoopList_Rank_Friends* FriendsList() const { return _friendsRankList.get(); }
    Sol_TeamInfoTips* TeamInfoTips() const { return _teamInfoTips.get(); }

    plat::Ref<plat::Node> Tran_RankContent;
    plat::Ref<plat::Node> Scrr_Level;
    plat::Ref<plat::Node> Scrr_Star;
    plat::Ref<plat::Node> Scrr_Team;
    plat::Ref<plat::Node> Scrr_Friends;
    plat::Ref<plat::Node> Tran_RankLabel;
    plat::Ref<plat::Image> Img_RankTip;
    plat::Ref<plat::Button> Btn_LevelRank;
    plat::Ref<plat::Button> Btn_StarRank;
    plat::Ref<plat::Button> Btn_TeamRank;
    plat::Ref<plat::Button> Btn_FriendRank;
    plat::Ref<plat::Node> Tran_LevelRankSelect;
    plat::Ref<plat::Node> Tran_StarRankSelect;
    plat::Ref<plat::Node> Tran_TeamRankSelect;
    plat::Ref<plat::Node> Tran_FriendRankSelect;
    plat::Ref<plat::Node> Tran_Friend;
    plat::Ref<plat::Node> Tran_NoConnect;
    plat::Ref<plat::Button> Btn_Connect;
    plat::Ref<plat::Node> Tran_Loading;
    plat::Ref<plat::Button> Btn_Close;
    plat::Ref<plat::Node> Tran_TeamInfoTips;

private:
    struct Tab {
        ERankType type = ERankType::None;
        plat::Node* button = nullptr;
        plat::Node* select = nullptr;
        plat::Node* scroll = nullptr;
    };
    Tab TabOf(ERankType type) const;
    bool IsSelectShown(ERankType type) const;
    void ShowList(ERankType type);
    void SetTipHeight(float height);
    void OpenTips(plat::Node& row, plat::Node* anchor, float drop, float offset, const std::string& teamId);

    ERankType _labelType = ERankType::None;
    std::vector<ERankType> _tabs;
    int _screenClickIndex = 0;
    plat::Ref<plat::Node> _tipsRow;  // the row the bubble hangs on
    plat::Ref<Sol_TeamInfoTips> _teamInfoTips;
    plat::Ref<LoopList_Rank_Levels> _levelsRankList;
    plat::Ref<LoopList_Rank_Teams> _teamsRankList;
    plat::Ref<LoopList_Rank_Friends> _friendsRankList;
    std::vector<team::UserRankData> _levels;
    std::vector<team::TeamRankData> _teams;
    std::vector<RankData> _friends;
    bool _levelRankLoaded = false;
    bool _teamRankLoaded = false;
    bool _listening = false;
};

}  // namespace m3
