/*
 * Drives the whole team feature from one window object, which keeps two separate tab selections:
 * one for a player without a team and one for a member. Input arrives through button handlers
 * without parameters, text handlers that get the typed string, reply callbacks and message-bus
 * handlers. What one of them has to leave for a later one sits in the private fields. The lists
 * are held here through Refs and handed out as raw pointers. Clicks on the screen and updates are
 * passed on without a check of which view is in front.
 */
#pragma once

// Page_Team: the team window. Without a team the player finds one (recommended teams, a search)
// or founds one (name, badge, description, join policy, level limit, 100 gold); in a team the
// in-team view shows. While the team socket is not logged in the window shows the loading overlay,
// and after 5 s of it (unscaled time) the no-network panel. A connection the socket finds slow
// ("SOCKET_PONG_STATE" true) shows the overlay alone until it recovers. Main thread only.

#include "team/net/SocketReplies.h"
#include "team/pages/LoopList_Team_Chat.h"
#include "team/pages/LoopList_Team_MyTeamMembers.h"
#include "team/pages/LoopList_Team_RecommendTeams.h"
#include "team/pages/LoopList_Team_SearchTeam.h"

#include "resources/UIPrefabPoolEntity.h"
#include "ui/framework/MyUIBase.h"

#include "core/app/Message.h"

#include "platform/anim/Tweens.h"
#include "platform/base/Math.h"
#include "platform/base/Ref.h"

#include <cstdint>
#include <string>
#include <vector>

namespace m3::plat {
// Forward declarations are enough because this header names these types only behind Ref or a
// pointer. Code that calls into a node, text or input field has to include the full type itself.
class Button;
class Image;
class InputField;
class Node;
class Text;
}  // namespace m3::plat

namespace m3::team {

// None is the starting value of _labelType and stands for no tab chosen yet, so a first change to
// a real tab always differs from the stored value.
enum class PageTeamLabelType : std::int32_t { None = 0, Recommend = 1, CreateTeam = 2, SearchTeam = 3 };
// A separate type from PageTeamLabelType although the numbers overlap: 1 is Recommend there and
// Chat here, while 3 is SearchTeam in both. As scoped enums they do not convert into each other,
// so a tab of one view cannot be passed to the other by accident.
enum class PageTeamInLabelType : std::int32_t { None = 0, Chat = 1, MyTeam = 2, SearchTeam = 3 };

// Picks the action for OpenExpelPage, which serves both kicking a member and handing over the
// captaincy.
enum class ETeamExpelMemberType : std::int32_t { Kick = 0, ChangeCaptain = 1 };

class Page_Team : public MyUIBase {
public:
    static constexpr const char* kPageName = "Page_Team";
    static constexpr double kNoNetworkCheckSeconds = 5.0;
    static constexpr std::int32_t LV_INTERVAL = 50;
    // The price in gold. It is independent of kActiveLookGold, so a change here leaves the look of
    // the button as it is.
    static constexpr std::int32_t CREATE_TEAM_COST = 100;
    // A player with 60 gold is above this number but below the price of 100, so the look of the
    // button must not be read as proof that the player can pay.
    static constexpr std::int32_t kActiveLookGold = 50;  // the look, not the price
    // The upper limits for text are ints, like the maxUnits parameter of AcceptTyped. Names and
    // descriptions differ in theirs, 16 against 40.
    static constexpr int kNameUnits = 16;
    static constexpr int kDescUnits = 40;
    static constexpr int kSearchUnits = 16;
    static constexpr int kShortestName = 6;
    static constexpr std::int32_t kSearchCount = 30;
    static constexpr std::int32_t kGoldStorePage = 2;
    static constexpr std::int32_t kCreateTeamGoldRecord = 77;
    static constexpr int kMessageUnits = 500;
    static constexpr std::int32_t kSendMessageRecord = 119;
    static constexpr std::int32_t kRequestLifeRecord = 120;
    static constexpr float kMemberTipsOffset = 66.0f;
    static constexpr double kGoldTipSeconds = 3.0;
    static constexpr const char* kChatFloatTag = "Page_Team_Chat";

    // The list size of a chat entry: words grow a 44-unit line for every 28 weighted characters.
    static plat::Vec2 GetChatDataItemSize(const ChatData& chatData);
    // The life-request countdown: hours (from an hour on) then minutes (at least 1); "" at or below 0.
    static std::string RequestLifeWaitText(std::int64_t remaining, const std::string& hourStr,
                                           const std::string& minStr);
    // One idle copy of the window's own template, for every scene.
    static std::vector<UIPrefabPoolEntity> PoolAssets();

    Page_Team();
    ui::EWindowType WindowType() const override { return ui::EWindowType::FullScreen; }
    void OnAutoLoadedUIObj() override;
    void OnLoadedUIObj() override;
    void InitData(const ui::WindowArgs& args) override;
    void OnRelease() override;
    void OnAutoRelease() override;
    // Forwards the click whichever tab or view is showing, so OnViewClick has to decide for itself
    // whether there is anything to do.
    void HandleOnScreenClick() override { OnViewClick(); }
    // Runs TeamInUpdate without a condition, also for a player who has no team and while another
    // tab is in front. Code added to TeamInUpdate must therefore cope with in-team state that is
    // not set up, and should stay cheap.
    void update() override { TeamInUpdate(); }

    void UpdateUI();
    void ChangeLabelType(PageTeamLabelType labelType);
    // forceUpadte has no default, so a caller has to say whether the tab is to be refreshed
    // regardless. LoadChatData takes a flag of the same kind.
    void ChangeTeamInLabelType(PageTeamInLabelType labelType, bool forceUpadte);
    // The tab buttons.
    void ChangeToRecommendTab();
    void ChangeToCreateTab();
    void ChangeToSearchTab();
    // Search exists in both tab sets, so it needs two handlers: this one for the in-team tabs and
    // ChangeToSearchTab for the others.
    void ChangeToTeamInSearchTab();
    void ShowRecommendTeamPage();
    void UpdateTeamOutReommendTeam();
    void ShowCreateTeamPage();
    void ShowSearchTeamPage();

    // ---- The create form ----
    void OnCreateTeamNameValueChanged(const std::string& value);
    void OnCreateTeamNameEndEdit(const std::string& value);
    void OnCreateTeamDescValueChanged(const std::string& value);
    void OnCreateTeamDescEndEdit(const std::string& value);
    void OnJoinLimitClick();
    void OnLvLimitReduceBtnClick();
    void OnLvLimitAddBtnClick();
    void OnChangeBadgeBtnClick();
    void OnCreateTeamBtnClick();
    void CreateTeamCallBack(bool isOk);

    // ---- The search panel ----
    void OnCreateNameValueChanged(const std::string& value);
    void OnCreateNameEndEdit(const std::string& value);
    void OnSearchTeamBtnClick();
    void SearchCallBack(const Proto_SearchTeamResp& resp);

    // ---- Message-bus handlers ----
    void OnRefresh(const IMessage& msg);
    void OnRecieveRecommendTeam(const IMessage& msg);
    void OnRecieveSearchTeam(const IMessage& msg);
    void OnRecieveJoinReqCallBack(const IMessage& msg);
    void OnRecieveRefreshTeamInfo(const IMessage& msg);
    void OnRecieveSelectBadge(const IMessage& msg);
    void OnRecievePingPongRefresh(const IMessage& msg);

    // ---- The in-team view ----
    void UpdateTeamInUI();
    void LoadChatData(bool forceUpadte);
    // Builds new records and returns them by value. Being const, it leaves the window's own fields
    // alone, so the result still has to be handed to the list.
    std::vector<LoopRecord<ChatEntry>> GetChatLoopDatas(const std::vector<ChatEntry>& chatDatas) const;
    // Makes the record for a single entry. The position is passed in because the entry is given
    // without the vector it came from.
    LoopRecord<ChatEntry> GenerateLoopItemBaseData(const ChatEntry& chatData, int index) const;
    void OnSendMessageValueChanged(const std::string& value);
    void OnSendMessageEndEdit(const std::string& value);
    void OnRequestLifeBtnClick();
    void RefreshRequestLifeState();
    void TeamInUpdate();
    void OnGetGoldFloatTipMsg(const IMessage& msg);
    void InitMyTeamMemberList();
    // The item comes by reference and clickTag tells which part of it was clicked, so one handler
    // can serve several click targets in a row.
    void OnMyTeamMemberClick(Sol_TeamMyTeamMember& item, const std::string& clickTag);
    void ShowMemberTips(Sol_TeamMyTeamMember& item);
    void CloseMemberTips();
    void OnKickTeamMemberBtnClick();
    void OnChangeTeamBtnClick();
    void OnViewClick();
    void OnTeamInfoBtnClick();
    void ChangeToChatTab();
    void ChangeToMyTeamTab();
    void OnRecieveTeamInChange(const IMessage& msg);
    void OnRecieveChatDataAdded(const IMessage& msg);
    void OnRecieveChatDataRemoved(const IMessage& msg);
    void OnRecieveChatDataUpdate(const IMessage& msg);
    void OnRecieveChatDatasUpdate(const IMessage& msg);
    void OnRecieveTeamMemberAdded(const IMessage& msg);
    void OnRecieveTeamMemberRemoved(const IMessage& msg);

    // The pointer is borrowed: the window's Ref keeps the ownership, so callers must not release
    // it. It can be null while no list is held, and const covers only the window, not the list
    // behind the pointer.
    LoopList_Team_Chat* ChatList() const { return _chatLoopList.get(); }
    LoopList_Team_MyTeamMembers* MyTeamMembersList() const { return _myTeamMembersLoopList.get(); }
    // Returns a reference to the live field, which changes with later input. Copy the string if it
    // has to outlast the current call.
    const std::string& InputMessageValue() const { return _inputMessageValue; }
    bool IsShowRequestLife() const { return _isShowRequestLife; }
    Sol_TeamMyTeamMember* ClickMyTeamMember() const { return _clickMyTeamMember.get(); }

    // This and TeamInLabelType read separate fields that can both hold a tab at once. Neither
    // alone tells which view is in front.
    PageTeamLabelType LabelType() const { return _labelType; }
    PageTeamInLabelType TeamInLabelType() const { return _labelTeamInType; }
    LoopList_Team_RecommendTeams* RecommendList() const { return _recommendTeamsLoopList.get(); }
    LoopList_Team_SearchTeam* SearchList() const { return _searchTeamLoopList.get(); }
    const std::string& InputNameValue() const { return _inputNameValue; }
    const std::string& InputDescValue() const { return _inputDescValue; }
    std::int32_t TeamBadgeId() const { return _teamBadgeId; }
    bool IsOpen() const { return _isOpen; }
    std::int32_t LvCurLimit() const { return _lvCurLimit; }
    std::int32_t LvMaxLimit() const { return _lvMaxLimit; }
    std::int32_t SearchStartIndex() const { return _searchStartIndex; }

    plat::Ref<plat::Node> Tran_NoNetWork;
    plat::Ref<plat::Node> Tran_Online;
    plat::Ref<plat::Node> Tran_Loading;
    plat::Ref<plat::Node> Btn_Close;
    // The search panel.
    plat::Ref<plat::Node> Tran_SearchTeam;
    plat::Ref<plat::Node> Tran_SearchTeam_Top;
    plat::Ref<plat::Text> Txt_SearchTeamTips;
    plat::Ref<plat::InputField> Ipt_SearchTeam;
    plat::Ref<plat::Node> Btn_SearchTeam;
    plat::Ref<plat::Node> Tran_SearchNoTeam;
    plat::Ref<plat::Node> Tran_SearchTeamScroll;
    // The not-in-team view.
    plat::Ref<plat::Node> Tran_TeamOut;
    plat::Ref<plat::Node> Tran_RecommendTeam;
    plat::Ref<plat::Node> Tran_TeamOutScroll;
    plat::Ref<plat::Node> Tran_NoTeamTeamOut;
    plat::Ref<plat::Node> Btn_RecommendTeam;
    plat::Ref<plat::Node> Btn_CreateTeam;
    plat::Ref<plat::Node> Btn_TeamOutSearchTeam;
    // The three tabs outside a team have an Idle and a Select node each, six in all. A further tab
    // needs its own pair besides a new enum value.
    plat::Ref<plat::Node> Tran_RecommendIdle;
    plat::Ref<plat::Node> Tran_RecommendSelect;
    plat::Ref<plat::Node> Tran_CreateTeamIdle;
    plat::Ref<plat::Node> Tran_CreateTeamSelect;
    plat::Ref<plat::Node> Tran_TeamOutSearchTeamIdle;
    plat::Ref<plat::Node> Tran_TeamOutSearchTeamSelect;
    // The create form.
    plat::Ref<plat::Node> Tran_CreateTeam;
    plat::Ref<plat::Text> Txt_CreateTeamTips;
    plat::Ref<plat::Text> Txt_CreateTeamName;
    plat::Ref<plat::InputField> Ipt_CreateTeamName;
    plat::Ref<plat::Text> Txt_TeamHead;
    plat::Ref<plat::Image> Img_TeamHead;
    plat::Ref<plat::Node> Btn_ChangeHeadBtn;
    plat::Ref<plat::Text> Txt_TeamDesc;
    plat::Ref<plat::InputField> Ipt_CreateTeamDesc;
    plat::Ref<plat::Text> Txt_TeamJoinLimit;
    plat::Ref<plat::Node> Btn_JoinLimitReduce;
    plat::Ref<plat::Node> Btn_JoinLimitAdd;
    plat::Ref<plat::Text> Txt_JoinLimit;
    plat::Ref<plat::Text> Txt_TeamLvLimit;
    plat::Ref<plat::Node> Btn_LvLimitReduce;
    plat::Ref<plat::Node> Btn_LvLimitAdd;
    plat::Ref<plat::Text> Txt_LvLimit;
    plat::Ref<plat::Node> Btn_CreateBtn;
    // The green and the gray look carry a cost text each, so a change to the displayed price has
    // to reach both Txt_CostGoldGreen and Txt_CostGoldGray.
    plat::Ref<plat::Node> Tran_CreateBtnGreen;
    plat::Ref<plat::Text> Txt_CostGoldGreen;
    plat::Ref<plat::Node> Tran_CreateBtnGray;
    plat::Ref<plat::Text> Txt_CostGoldGray;
    // The in-team view.
    plat::Ref<plat::Node> Tran_TeamIn;
    plat::Ref<plat::Node> Btn_TeamInSerachTeamTeam;
    plat::Ref<plat::Node> Tran_TeamInSerachTeamIdle;
    plat::Ref<plat::Node> Tran_TeamInSerachTeamSelect;
    plat::Ref<plat::Node> Btn_Chat;
    plat::Ref<plat::Node> Tran_ChatIdle;
    plat::Ref<plat::Node> Tran_ChatSelect;
    plat::Ref<plat::Text> Txt_ChatMemberSelect;
    plat::Ref<plat::Node> Btn_MyTeam;
    plat::Ref<plat::Node> Tran_MyTeamIdle;
    plat::Ref<plat::Node> Tran_MyTeamSelect;
    plat::Ref<plat::Node> Tran_TeamInfo;
    plat::Ref<plat::Image> Img_TeamBadge;
    plat::Ref<plat::Text> Txt_TeamName;
    plat::Ref<plat::Text> Txt_TeamMemberCount;
    plat::Ref<plat::Node> Btn_TeamInfo;
    plat::Ref<plat::Node> Tran_Chat;
    plat::Ref<plat::Node> Tran_ChatScroll;
    plat::Ref<plat::Node> Tran_ChatBottom;
    plat::Ref<plat::InputField> Ipt_SendMessage;
    plat::Ref<plat::Node> Btn_RequestLife;
    plat::Ref<plat::Node> Tran_RequestLifeShow;
    plat::Ref<plat::Node> Tran_RequestLifeWait;
    plat::Ref<plat::Text> Txt_RequestLifeWait;
    plat::Ref<plat::Node> Tran_FloatTip;
    plat::Ref<plat::Node> Tran_MyTeam;
    plat::Ref<plat::Node> Scrr_MyTeamMember;
    plat::Ref<plat::Node> Tran_TeamMemberTips;
    plat::Ref<plat::Node> Tran_TeamMemberTipsArrowUp;
    plat::Ref<plat::Node> Tran_TeamMemberTipsArrowDown;
    plat::Ref<plat::Node> Btn_TeamMemberTips;
    plat::Ref<plat::Node> Btn_ChangeCaptainTips;

private:
    void StartNoNetworkCheck();
    void DeclareTeamInViews();
    void LoadTeamInViews();
    void ReleaseTeamInViews();
    void ShowTeamInTab(PageTeamInLabelType labelType, bool forceUpadte);
    void OpenExpelPage(ETeamExpelMemberType type);
    void ShowTip(const std::string& text, plat::Node* anchor);
    void UpdateCreateButtonLook();
    void ShowJoinLimit();
    // The search tab can be open in either tab set, and the two selections are stored apart, so
    // the answer depends on more than one field.
    bool IsSearchTabOpen() const;
    // A name or description typed: false when it was rejected (the field is set back).
    bool AcceptTyped(plat::InputField* field, const std::string& value, std::string& accepted, int maxUnits);

    PageTeamLabelType _labelType = PageTeamLabelType::None;
    PageTeamInLabelType _labelTeamInType = PageTeamInLabelType::None;
    bool _isShowNetWorkLoading = false;
    std::string _inputNameValue;
    std::string _inputDescValue;
    // Starts at 1, so the create form has a badge id even when the player never picks one.
    std::int32_t _teamBadgeId = 1;
    // Belongs to the create form, as the join policy of the team to be founded. It does not tell
    // whether the window is open.
    bool _isOpen = true;
    // Both limits start at 0, so until the maximum is filled in there is no room to raise the
    // level limit.
    std::int32_t _lvCurLimit = 0;
    std::int32_t _lvMaxLimit = 0;
    std::string _inputValue;
    std::string _lastInputValue;
    std::int32_t _searchStartIndex = 0;
    // Keeps hold of the delayed no-network check after it has been started. There is one handle,
    // so a new check has to replace the earlier one and not run beside it.
    plat::TweenHandle _noNetworkCheck;
    plat::Ref<LoopList_Team_RecommendTeams> _recommendTeamsLoopList;
    plat::Ref<LoopList_Team_SearchTeam> _searchTeamLoopList;
    // The rows are stored by value, so a change in the data they were taken from does not reach
    // this vector by itself. The same goes for _searchShown and _membersShown.
    std::vector<TeamRecommendData> _recommendShown;
    std::vector<SearchTeamData> _searchShown;
    // The in-team view.
    plat::Ref<LoopList_Team_Chat> _chatLoopList;
    bool _isInitChatList_TeamIn = false;
    bool _isShowRequestLife = false;
    std::string _inputMessageValue;
    std::string _hourStr;
    std::string _minStr;
    plat::Ref<LoopList_Team_MyTeamMembers> _myTeamMembersLoopList;
    std::vector<MemberData> _membersShown;
    // Remembers the clicked row between the click and the choice in the tips. The kick and captain
    // handlers take no argument, so this is what ties them to a member. A list can reuse its
    // items, so it should not be kept longer than the tips are up.
    plat::Ref<Sol_TeamMyTeamMember> _clickMyTeamMember;
    bool _isShowKickMemberTips = false;
};

}  // namespace m3::team
