/*
 * Runs the team window: it picks the offline, no-team or in-team view and drives the recommend,
 * create and search tabs. The constructor ties view paths to fields, OnLoadedUIObj wires buttons,
 * inputs and messages, and OnRelease undoes the message listeners. Requests go out through
 * TeamPageServices, and most answers come back as dispatcher messages, whose handlers check that
 * their tab is still open where a late answer could disturb another one. UpdateUI is the central
 * step that messages and callbacks return to; the two label fields remember the open tab, and at
 * most one of them is set after it has run.
 */
#include "team/pages/Page_Team.h"

#include "team/pages/TeamPageServices.h"
#include "team/pages/TeamRowLooks.h"
#include "team/pages/TeamRows.h"
#include "team/state/DirtyWordsManager.h"
#include "team/state/TeamManager.h"

#include "data/UserDataManager.h"
#include "ui/framework/WindowHandler.h"
#include "ui/overlays/Permanent_FloatTips.h"

#include "core/app/GameManager.h"
#include "core/app/MessageDispatcher.h"
#include "core/log/LogUtil.h"
#include "core/util/DisplayUtil.h"
#include "core/util/Util.h"

#include "platform/base/Delegate.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <any>
#include <memory>

namespace m3::team {

namespace {

// These strings must equal the published names letter for letter, including their spelling.
// \"TEAM_PAGETEAM_REFERSH\" is what the socket wrapper sends, so correcting it on one side only
// would cut the link without any error.
constexpr const char* kRefresh = "TEAM_PAGETEAM_REFERSH";
constexpr const char* kDisconnect = "SOCKET_DISCONNECT";
constexpr const char* kLoginSuccess = "SOCKET_LOGIN_SUCCESS";
constexpr const char* kBadgeSelect = "TEAM_BADGE_SELECT";
constexpr const char* kJoinRequestSent = "TEAM_JOINREQ_CALLBACK";
constexpr const char* kSearchReply = "RECIEVE_SEARCH_TEAM";
constexpr const char* kRefreshTeamInfo = "REFRESH_TEAM_INFO";
constexpr const char* kRecommendReply = "RECIEVE_RECOMMEND_TEAM";
constexpr const char* kPongState = "SOCKET_PONG_STATE";

// Falls back to the key itself when the game or its localizer is not there, so a label shows
// \"team_name\" rather than nothing.
std::string localized(std::string_view key, const LocalizeParams& params = {}) {
    GameManager* game = GameManager::instance();
    LocalizeHandler* localize = game ? game->Localize() : nullptr;
    return localize ? localize->GetLocalizeValue(key, params) : std::string(key);
}

// A reference without a node is skipped, so callers can switch views without checking each one
// first.
void show(const plat::Ref<plat::Node>& node, bool on) {
    if (plat::Node* n = node.get()) n->setActive(on);
}

// Connects both events of an input field to member functions of the owner. The delegate names are
// built from the node's name and a suffix, which keeps the two events of a field, and fields with
// different node names, apart.
template <class Owner>
void bindInput(const plat::Ref<plat::InputField>& field, Owner& owner,
               void (Owner::*changed)(const std::string&), void (Owner::*ended)(const std::string&)) {
    plat::InputField* f = field.get();
    if (!f) return;
    Owner* self = &owner;
    f->onValueChanged().add(
        plat::Delegate<std::string>::bind(owner, f->node().name() + ".changed",
                                          [self, changed](std::string value) { (self->*changed)(value); }));
    f->onEndEdit().add(plat::Delegate<std::string>::bind(
        owner, f->node().name() + ".ended", [self, ended](std::string value) { (self->*ended)(value); }));
}

// Lifts a node that has its own canvas one step above the page: with the page at 100 it sorts at
// 101. Nodes without a canvas are left alone.
void sortAbove(plat::Node* node, int pageOrder) {
    if (!node) return;
    if (plat::Canvas* canvas = node->getComponent<plat::Canvas>()) {
        canvas->setOverrideSorting(true);
        canvas->setSortingOrder(pageOrder + 1);
    }
}

// Emoji and line breaks are removed first and rare characters second. Both the check while typing
// and the final check before creating a team use this same cleaning.
std::string cleaned(std::string_view text) {
    return DirtyWordsManager::ClearRareWordR(DirtyWordsManager::ClearEmojiAndLine(text));
}

bool isForbidden(std::string_view text) {
    const DirtyWordsManager* words = DirtyWordsManager::instance();
    return words && words->IsForbidden(text);
}

// True for an empty text too. Taking each byte as unsigned char is required, since isspace is
// undefined for negative values and the bytes of UTF-8 text can be negative as plain char.
bool blank(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

// Without user data the player counts as having no gold, so the create button stays gray.
std::int32_t gold() {
    UserDataManager* user = UserDataManager::instance();
    return user ? user->GetUserData().Gold : 0;
}

}  // namespace

std::vector<UIPrefabPoolEntity> Page_Team::PoolAssets() {
    return {{kPageName, 1, ESceneType::All}};
}

Page_Team::Page_Team() {
    IsCallSystemBack = true;
    IsPlayFullScreenAudio = true;
    CacheAssets = {"Sol_Team_Point",           "Sol_TeamBadge",
                   "Sol_TeamBestTeam",         "Sol_TeamChatBattlePassGift",
                   "Sol_TeamChatChat",         "Sol_TeamChatJoinAndLeaveTeam",
                   "Sol_TeamChatLife",         "Sol_TeamChatPar",
                   "Sol_TeamChatRequestJoin",  "Sol_TeamCollection_ProgressItem",
                   "Sol_TeamCollectionRank",   "Sol_TeamEnergyItem",
                   "Sol_TeamInfoTips",         "Sol_TeamMember",
                   "Sol_TeamMember_Help",      "Sol_TeamMyTeamMember",
                   "Sol_TeamRecommendTeam",    "Sol_TeamSearchTeam",
                   "Sol_GetGold_FloatTip",     "Sol_Prop_Head",
                   "fx_pass_reward_WhiteLight"};
    // Each prefix builds on the one before, so a moved parent changes one line. center, for
    // example, becomes \"SafePanel/Tran_Online/Tran_TeamOut/Tran_CreateTeam/Center/\". The search
    // panel hangs directly under Tran_Online, outside Tran_TeamOut, which lets players with and
    // without a team share it.
    const std::string online = "SafePanel/Tran_Online/";
    const std::string search = online + "Tran_SearchTeam/";
    const std::string out = online + "Tran_TeamOut/";
    const std::string top = out + "TopPage/";
    const std::string create = out + "Tran_CreateTeam/";
    const std::string center = create + "Center/";
    DeclareView("Tran_NoNetWork", "SafePanel/Tran_NoNetWork", Tran_NoNetWork);
    DeclareView("Tran_Online", "SafePanel/Tran_Online", Tran_Online);
    DeclareView("Tran_Loading", "SafePanel/Tran_Loading", Tran_Loading);
    DeclareView("Btn_Close", "SafePanel/Bottom/Btn_Close", Btn_Close);
    DeclareView("Tran_SearchTeam", online + "Tran_SearchTeam", Tran_SearchTeam);
    DeclareView("Tran_SearchTeam_Top", search + "Tran_SearchTeam_Top", Tran_SearchTeam_Top);
    DeclareView("Txt_SearchTeamTips", search + "Tran_SearchTeam_Top/Txt_SearchTeamTips", Txt_SearchTeamTips);
    DeclareView("Ipt_SearchTeam", search + "Tran_SearchTeam_Top/Input/Ipt_SearchTeam", Ipt_SearchTeam);
    DeclareView("Btn_SearchTeam", search + "Tran_SearchTeam_Top/Btn_SearchTeam", Btn_SearchTeam);
    DeclareView("Tran_SearchNoTeam", search + "Tran_SearchTeam_Down/Tran_SearchNoTeam", Tran_SearchNoTeam);
    DeclareView("Tran_SearchTeamScroll", search + "Tran_SearchTeam_Down/Mask/Tran_SearchTeamScroll",
                Tran_SearchTeamScroll);
    DeclareView("Tran_TeamOut", online + "Tran_TeamOut", Tran_TeamOut);
    DeclareView("Tran_RecommendTeam", out + "Tran_RecommendTeam", Tran_RecommendTeam);
    DeclareView("Tran_TeamOutScroll", out + "Tran_RecommendTeam/Mask/Tran_TeamOutScroll", Tran_TeamOutScroll);
    DeclareView("Tran_NoTeamTeamOut", out + "Tran_RecommendTeam/Tran_NoTeamTeamOut", Tran_NoTeamTeamOut);
    DeclareView("Btn_RecommendTeam", top + "Btn_RecommendTeam", Btn_RecommendTeam);
    DeclareView("Btn_CreateTeam", top + "Btn_CreateTeam", Btn_CreateTeam);
    DeclareView("Btn_TeamOutSearchTeam", top + "Btn_TeamOutSearchTeam", Btn_TeamOutSearchTeam);
    DeclareView("Tran_RecommendIdle", top + "Btn_RecommendTeam/Tran_RecommendIdle", Tran_RecommendIdle);
    DeclareView("Tran_RecommendSelect", top + "Btn_RecommendTeam/Tran_RecommendSelect", Tran_RecommendSelect);
    DeclareView("Tran_CreateTeamIdle", top + "Btn_CreateTeam/Tran_CreateTeamIdle", Tran_CreateTeamIdle);
    DeclareView("Tran_CreateTeamSelect", top + "Btn_CreateTeam/Tran_CreateTeamSelect", Tran_CreateTeamSelect);
    DeclareView("Tran_TeamOutSearchTeamIdle", top + "Btn_TeamOutSearchTeam/Tran_TeamOutSearchTeamIdle",
                Tran_TeamOutSearchTeamIdle);
    DeclareView("Tran_TeamOutSearchTeamSelect", top + "Btn_TeamOutSearchTeam/Tran_TeamOutSearchTeamSelect",
                Tran_TeamOutSearchTeamSelect);
    DeclareView("Tran_CreateTeam", out + "Tran_CreateTeam", Tran_CreateTeam);
    DeclareView("Txt_CreateTeamTips", create + "Txt_CreateTeamTips", Txt_CreateTeamTips);
    DeclareView("Txt_CreateTeamName", center + "Txt_CreateTeamName", Txt_CreateTeamName);
    DeclareView("Ipt_CreateTeamName", center + "Ipt_CreateTeamName", Ipt_CreateTeamName);
    DeclareView("Txt_TeamHead", center + "Txt_TeamHead", Txt_TeamHead);
    DeclareView("Img_TeamHead", center + "Img_TeamHead", Img_TeamHead);
    DeclareView("Btn_ChangeHeadBtn", center + "Btn_ChangeHeadBtn", Btn_ChangeHeadBtn);
    DeclareView("Txt_TeamDesc", center + "Txt_TeamDesc", Txt_TeamDesc);
    DeclareView("Ipt_CreateTeamDesc", center + "Ipt_CreateTeamDesc", Ipt_CreateTeamDesc);
    DeclareView("Txt_TeamJoinLimit", center + "Txt_TeamJoinLimit", Txt_TeamJoinLimit);
    DeclareView("Btn_JoinLimitReduce", center + "Btn_JoinLimitReduce", Btn_JoinLimitReduce);
    DeclareView("Btn_JoinLimitAdd", center + "Btn_JoinLimitAdd", Btn_JoinLimitAdd);
    DeclareView("Txt_JoinLimit", center + "Txt_JoinLimit", Txt_JoinLimit);
    DeclareView("Txt_TeamLvLimit", center + "Txt_TeamLvLimit", Txt_TeamLvLimit);
    DeclareView("Btn_LvLimitReduce", center + "Btn_LvLimitReduce", Btn_LvLimitReduce);
    DeclareView("Btn_LvLimitAdd", center + "Btn_LvLimitAdd", Btn_LvLimitAdd);
    DeclareView("Txt_LvLimit", center + "Txt_LvLimit", Txt_LvLimit);
    DeclareView("Btn_CreateBtn", center + "Btn_CreateBtn", Btn_CreateBtn);
    DeclareView("Tran_CreateBtnGreen", center + "Btn_CreateBtn/Tran_CreateBtnGreen", Tran_CreateBtnGreen);
    DeclareView("Txt_CostGoldGreen", center + "Btn_CreateBtn/Tran_CreateBtnGreen/Txt_CostGoldGreen",
                Txt_CostGoldGreen);
    DeclareView("Tran_CreateBtnGray", center + "Btn_CreateBtn/Tran_CreateBtnGray", Tran_CreateBtnGray);
    DeclareView("Txt_CostGoldGray", center + "Btn_CreateBtn/Tran_CreateBtnGray/Txt_CostGoldGray",
                Txt_CostGoldGray);
    DeclareView("Tran_TeamIn", online + "Tran_TeamIn", Tran_TeamIn);
    DeclareView("Btn_TeamInSerachTeamTeam", online + "Tran_TeamIn/TopPage/Btn_TeamInSerachTeamTeam",
                Btn_TeamInSerachTeamTeam);
    DeclareTeamInViews();
}

void Page_Team::OnAutoLoadedUIObj() {}

// Each listener added here has its counterpart in OnRelease with the same name and method. A new
// one has to be added in both places, or it would outlive the page's release.
void Page_Team::OnLoadedUIObj() {
    BindClick(Btn_Close, static_cast<ui::UIBase&>(*this), &ui::UIBase::OnCloseBtnClick);
    // The spinner: the loading widget's template on the overlay's first child, unless one is there.
    if (plat::Node* loading = Tran_Loading.get(); loading && loading->childCount() > 0) {
        plat::Node& holder = loading->child(0);
        if (holder.childCount() == 0) MakeFromTemplate("Sol_Loading", &holder, true, true, true, "", false);
        holder.setActive(true);
    }
    // A refresh, a disconnect and a login all lead to the same step, because UpdateUI works out
    // the view afresh from the current state.
    for (const char* name : {kRefresh, kDisconnect, kLoginSuccess})
        MessageDispatcher::AddListener(name, MessageHandler(this, &Page_Team::OnRefresh));

    bindInput(Ipt_CreateTeamName, *this, &Page_Team::OnCreateTeamNameValueChanged,
              &Page_Team::OnCreateTeamNameEndEdit);
    bindInput(Ipt_CreateTeamDesc, *this, &Page_Team::OnCreateTeamDescValueChanged,
              &Page_Team::OnCreateTeamDescEndEdit);
    BindClick(Btn_CreateBtn, *this, &Page_Team::OnCreateTeamBtnClick);
    BindClick(Btn_ChangeHeadBtn, *this, &Page_Team::OnChangeBadgeBtnClick);
    BindClick(Btn_CreateTeam, *this, &Page_Team::ChangeToCreateTab);
    // Both arrows share one handler: the join rule has just two values, so a step in either
    // direction is a toggle.
    BindClick(Btn_JoinLimitAdd, *this, &Page_Team::OnJoinLimitClick);
    BindClick(Btn_JoinLimitReduce, *this, &Page_Team::OnJoinLimitClick);
    BindClick(Btn_LvLimitAdd, *this, &Page_Team::OnLvLimitAddBtnClick);
    BindClick(Btn_LvLimitReduce, *this, &Page_Team::OnLvLimitReduceBtnClick);
    MessageDispatcher::AddListener(kBadgeSelect, MessageHandler(this, &Page_Team::OnRecieveSelectBadge));
    const std::pair<const plat::Ref<plat::Text>*, const char*> labels[] = {
        {&Txt_CreateTeamName, "team_name"},
        {&Txt_TeamHead, "team_logo"},
        {&Txt_TeamDesc, "team_describe"},
        {&Txt_TeamJoinLimit, "team_typechoice"},
        {&Txt_TeamLvLimit, "team_needlevel"}};
    for (const auto& [label, key] : labels)
        if (plat::Text* text = label->get()) DisplayExtensions::SetStr(*text, key);
    // The form starts with an empty name, so the button starts gray. UpdateCreateButtonLook
    // decides again once a name has been entered.
    show(Tran_CreateBtnGreen, false);
    show(Tran_CreateBtnGray, true);
    TeamRowLooks::SetNumber(Txt_CostGoldGreen.get(), CREATE_TEAM_COST);
    TeamRowLooks::SetNumber(Txt_CostGoldGray.get(), CREATE_TEAM_COST);
    if (plat::Text* tips = Txt_CreateTeamTips.get()) sortAbove(&tips->node(), SortingOrder);

    // The list component is found or added on the scroll node and then kept by reference. Where
    // the node is absent the reference stays empty, and the code that fills the list tests for
    // that.
    if (plat::Node* scroll = Tran_SearchTeamScroll.get())
        _searchTeamLoopList = plat::Ref<LoopList_Team_SearchTeam>(LoopList_Team_SearchTeam::AddTo(*scroll));
    bindInput(Ipt_SearchTeam, *this, &Page_Team::OnCreateNameValueChanged, &Page_Team::OnCreateNameEndEdit);
    BindClick(Btn_SearchTeam, *this, &Page_Team::OnSearchTeamBtnClick);
    BindClick(Btn_TeamOutSearchTeam, *this, &Page_Team::ChangeToSearchTab);
    BindClick(Btn_TeamInSerachTeamTeam, *this, &Page_Team::ChangeToTeamInSearchTab);
    MessageDispatcher::AddListener(kJoinRequestSent,
                                   MessageHandler(this, &Page_Team::OnRecieveJoinReqCallBack));
    MessageDispatcher::AddListener(kSearchReply, MessageHandler(this, &Page_Team::OnRecieveSearchTeam));
    MessageDispatcher::AddListener(kRefreshTeamInfo,
                                   MessageHandler(this, &Page_Team::OnRecieveRefreshTeamInfo));
    sortAbove(Tran_SearchTeam_Top.get(), SortingOrder);

    if (plat::Node* scroll = Tran_TeamOutScroll.get())
        _recommendTeamsLoopList =
            plat::Ref<LoopList_Team_RecommendTeams>(LoopList_Team_RecommendTeams::AddTo(*scroll));
    BindClick(Btn_RecommendTeam, *this, &Page_Team::ChangeToRecommendTab);
    MessageDispatcher::AddListener(kRecommendReply, MessageHandler(this, &Page_Team::OnRecieveRecommendTeam));

    show(Tran_NoNetWork, false);
    MessageDispatcher::AddListener(kPongState, MessageHandler(this, &Page_Team::OnRecievePingPongRefresh));
    LoadTeamInViews();
}

void Page_Team::InitData(const ui::WindowArgs&) {
    UpdateUI();
}

void Page_Team::OnRelease() {
    for (const char* name : {kRefresh, kDisconnect, kLoginSuccess})
        MessageDispatcher::RemoveListener(name, MessageHandler(this, &Page_Team::OnRefresh));
    MessageDispatcher::RemoveListener(kBadgeSelect, MessageHandler(this, &Page_Team::OnRecieveSelectBadge));
    MessageDispatcher::RemoveListener(kJoinRequestSent,
                                      MessageHandler(this, &Page_Team::OnRecieveJoinReqCallBack));
    MessageDispatcher::RemoveListener(kSearchReply, MessageHandler(this, &Page_Team::OnRecieveSearchTeam));
    MessageDispatcher::RemoveListener(kRefreshTeamInfo,
                                      MessageHandler(this, &Page_Team::OnRecieveRefreshTeamInfo));
    MessageDispatcher::RemoveListener(kRecommendReply,
                                      MessageHandler(this, &Page_Team::OnRecieveRecommendTeam));
    MessageDispatcher::RemoveListener(kPongState, MessageHandler(this, &Page_Team::OnRecievePingPongRefresh));
    ReleaseTeamInViews();
    // The delayed check is stopped with the page, so it does not fire on views that have been
    // released.
    _noNetworkCheck.kill();
}

void Page_Team::OnAutoRelease() {
    _recommendTeamsLoopList = {};
    _searchTeamLoopList = {};
    _chatLoopList = {};
    _myTeamMembersLoopList = {};
    _clickMyTeamMember = {};
}

// ---- Choosing the view ----

void Page_Team::UpdateUI() {
    TeamPageServices* services = TeamPageServices::Current();
    // Having no services counts as being offline.
    const bool online = services && services->IsOnline();
    show(Tran_Online, online);
    show(Tran_NoNetWork, false);
    if (!online) {
        // Offline starts with the spinner only. The no-network panel appears when the delayed
        // check finds the connection still down, so a short drop does not flash an error.
        show(Tran_Loading, true);
        StartNoNetworkCheck();
        return;
    }
    show(Tran_Loading, false);
    const TeamManager* manager = TeamRowLooks::Manager();
    const bool inTeam = manager && manager->IsInTeam();
    show(Tran_TeamIn, inTeam);
    show(Tran_TeamOut, !inTeam);
    if (inTeam) {
        // Clearing the no-team tab here matters later: ChangeLabelType ignores a request for the
        // tab already open, so a remembered Recommend would leave that tab unfilled after the
        // player quits the team.
        _labelType = PageTeamLabelType::None;
        UpdateTeamInUI();
        // Without force, a refresh that arrives while the chat is already open does not rebuild
        // it. From any other in-team tab the page goes to the chat.
        ChangeTeamInLabelType(PageTeamInLabelType::Chat, false);
        return;
    }
    // The same reset for the other side, so that the chat is opened and filled anew the next time
    // the player is in a team.
    _labelTeamInType = PageTeamInLabelType::None;
    _isInitChatList_TeamIn = false;
    ChangeLabelType(PageTeamLabelType::Recommend);
}

// Any earlier check is stopped first, so only one is pending and the delay counts from the latest
// call.
void Page_Team::StartNoNetworkCheck() {
    _noNetworkCheck.kill();
    _noNetworkCheck = plat::Tweens::of(platform()).delayedCall(*this, kNoNetworkCheckSeconds, [this] {
        if (!IsAlive()) return;
        // The connection is tested when the delay ends, not when it starts. If it has come back,
        // the no-network panel stays hidden; the spinner goes away in both cases.
        const TeamPageServices* services = TeamPageServices::Current();
        show(Tran_NoNetWork, !(services && services->IsOnline()));
        show(Tran_Loading, false);
    });
}

void Page_Team::ChangeToRecommendTab() {
    ChangeLabelType(PageTeamLabelType::Recommend);
}
void Page_Team::ChangeToCreateTab() {
    ChangeLabelType(PageTeamLabelType::CreateTeam);
}
void Page_Team::ChangeToSearchTab() {
    ChangeLabelType(PageTeamLabelType::SearchTeam);
}
void Page_Team::ChangeToTeamInSearchTab() {
    ChangeTeamInLabelType(PageTeamInLabelType::SearchTeam, false);
}

void Page_Team::OnRefresh(const IMessage&) {
    UpdateUI();
}

void Page_Team::ChangeLabelType(PageTeamLabelType labelType) {
    // None only forgets the open tab. The views stay as they are, and the next request for any tab
    // is then carried out.
    if (labelType == PageTeamLabelType::None) {
        _labelType = PageTeamLabelType::None;
        return;
    }
    // Tapping the open tab again does nothing, so it neither sends another request nor clears a
    // half-filled form.
    if (labelType == _labelType) return;
    _labelType = labelType;
    // All panels are hidden first and the chosen one is shown below, so no panel of the former tab
    // can remain visible.
    for (const auto* part : {&Tran_Loading, &Tran_RecommendTeam, &Tran_CreateTeam, &Tran_SearchTeam})
        show(*part, false);
    show(Tran_RecommendSelect, labelType == PageTeamLabelType::Recommend);
    show(Tran_RecommendIdle, labelType != PageTeamLabelType::Recommend);
    show(Tran_CreateTeamSelect, labelType == PageTeamLabelType::CreateTeam);
    show(Tran_CreateTeamIdle, labelType != PageTeamLabelType::CreateTeam);
    show(Tran_TeamOutSearchTeamSelect, labelType == PageTeamLabelType::SearchTeam);
    show(Tran_TeamOutSearchTeamIdle, labelType != PageTeamLabelType::SearchTeam);
    switch (labelType) {
        case PageTeamLabelType::Recommend:
            show(Tran_RecommendTeam, true);
            show(Tran_NoTeamTeamOut, false);
            // The spinner stays until the recommendations arrive and UpdateTeamOutReommendTeam
            // hides it.
            show(Tran_Loading, true);
            ShowRecommendTeamPage();
            break;
        case PageTeamLabelType::CreateTeam:
            show(Tran_CreateTeam, true);
            ShowCreateTeamPage();
            break;
        case PageTeamLabelType::SearchTeam:
            show(Tran_SearchTeam, true);
            ShowSearchTeamPage();
            break;
        case PageTeamLabelType::None: break;
    }
}

void Page_Team::ChangeTeamInLabelType(PageTeamInLabelType labelType, bool forceUpadte) {
    if (labelType == PageTeamInLabelType::None) {
        _labelTeamInType = PageTeamInLabelType::None;
        return;
    }
    // forceUpadte lets a caller rebuild the tab that is already open; without it, a repeated
    // request is ignored.
    if (labelType == _labelTeamInType && !forceUpadte) return;
    _labelTeamInType = labelType;
    ShowTeamInTab(labelType, forceUpadte);
}

// ---- Recommended teams ----

void Page_Team::ShowRecommendTeamPage() {
    if (TeamPageServices* services = TeamPageServices::Current()) services->RequestTeamRecommend();
}

void Page_Team::OnRecieveRecommendTeam(const IMessage&) {
    // An answer that comes after the player has moved to another tab is ignored; opening the
    // Recommend tab again sends a new request.
    if (_labelType == PageTeamLabelType::Recommend) UpdateTeamOutReommendTeam();
}

void Page_Team::UpdateTeamOutReommendTeam() {
    const TeamManager* manager = TeamRowLooks::Manager();
    // No list yet means the request is still open, so the spinner stays. An empty list passes this
    // test and shows the no-team panel below.
    if (!manager || !manager->TeamRecommendDatas()) return;
    // The page keeps its own copy and gives the list a pointer to that, so the rows do not depend
    // on the manager's data, which is cleared on each new request.
    _recommendShown = *manager->TeamRecommendDatas();
    show(Tran_Loading, false);
    show(Tran_NoTeamTeamOut, _recommendShown.empty());
    if (LoopList_Team_RecommendTeams* list = _recommendTeamsLoopList.get())
        list->InitLoopList(&_recommendShown, {1080, 232}, -13, {1080, 80});
}

// ---- The create form ----

void Page_Team::ShowCreateTeamPage() {
    // Each visit to the form starts from the defaults: badge 1, open to all, no texts and no level
    // limit.
    _teamBadgeId = 1;
    _isOpen = true;
    _inputNameValue.clear();
    _inputDescValue.clear();
    // The field is cleared without notice so that the typing handler does not run; it would treat
    // the empty text as input and switch off the placeholder.
    if (plat::InputField* f = Ipt_CreateTeamName.get()) f->setTextWithoutNotify("");
    if (plat::InputField* f = Ipt_CreateTeamDesc.get()) f->setTextWithoutNotify("");
    _lvCurLimit = 0;
    const TeamManager* manager = TeamRowLooks::Manager();
    const std::int32_t level = manager ? manager->GetSelfLv() : 1;
    // The highest limit on offer is the player's level rounded down to a whole step. With a step
    // of 10, level 37 gives 30 and level 9 gives 0, so no limit can be set above the player's own
    // level.
    _lvMaxLimit = LV_INTERVAL * (level / LV_INTERVAL);
    TeamRowLooks::ShowBadge(Img_TeamHead.get(), _teamBadgeId);
    TeamRowLooks::SetNumber(Txt_LvLimit.get(), 0);
    ShowJoinLimit();
}

void Page_Team::ShowJoinLimit() {
    if (plat::Text* text = Txt_JoinLimit.get())
        DisplayExtensions::SetStr(*text, _isOpen ? "team_open" : "team_needcheck");
}

void Page_Team::ShowTip(const std::string& text, plat::Node* anchor) {
    TeamRowLooks::FloatTip(text, anchor, "Page_Team");
}

// Checks text while it is typed and returns true only when accepted has taken the new value.
// accepted therefore always holds the last text that passed, which is what the field falls back
// to.
bool Page_Team::AcceptTyped(plat::InputField* field, const std::string& value, std::string& accepted,
                            int maxUnits) {
    if (DirtyWordsManager::IsEmojiAndLine(value) || DirtyWordsManager::IsRareWord(value)) {
        ShowTip(localized("team_name_tips2"), Btn_CreateBtn.get());
        // The field is set only when cleaning changed something. Otherwise setting it would start
        // the handler again with the same text, without end.
        const std::string clean = cleaned(value);
        // Setting the field runs this handler again with the clean text.
        if (field && clean != value) field->setText(clean);
        return false;
    }
    const std::string clean = cleaned(value);
    if (field)
        if (plat::Text* placeholder = field->placeholder()) placeholder->setEnabled(false);
    // A text that is too long is replaced as a whole by the last accepted one. With a limit of 12,
    // pasting 5 units after 10 accepted ones brings back the 10 instead of cutting at 12.
    if (Util::StrLength(clean) > maxUnits) {
        if (field) field->setText(accepted);
        return false;
    }
    accepted = clean;
    return true;
}

void Page_Team::OnCreateTeamNameValueChanged(const std::string& value) {
    AcceptTyped(Ipt_CreateTeamName.get(), value, _inputNameValue, kNameUnits);
}

void Page_Team::OnCreateTeamNameEndEdit(const std::string& value) {
    // The final text is taken as it is; OnCreateTeamBtnClick cleans and checks it before it is
    // used.
    _inputNameValue = value;
    UpdateCreateButtonLook();
}

void Page_Team::UpdateCreateButtonLook() {
    // This decides only how the button looks. The gray one can still be clicked, and
    // OnCreateTeamBtnClick then tells the player what is lacking.
    const bool active = gold() >= kActiveLookGold && !_inputNameValue.empty();
    show(Tran_CreateBtnGreen, active);
    show(Tran_CreateBtnGray, !active);
}

void Page_Team::OnCreateTeamDescValueChanged(const std::string& value) {
    plat::InputField* field = Ipt_CreateTeamDesc.get();
    // The description keeps its placeholder as it is.
    plat::Text* placeholder = field ? field->placeholder() : nullptr;
    // AcceptTyped switches the placeholder off, so its state is saved before the call and put back
    // after it.
    const bool placeholderOn = placeholder && placeholder->enabled();
    AcceptTyped(field, value, _inputDescValue, kDescUnits);
    if (placeholder) placeholder->setEnabled(placeholderOn);
}

void Page_Team::OnCreateTeamDescEndEdit(const std::string& value) {
    _inputDescValue = value;
}

void Page_Team::OnJoinLimitClick() {
    _isOpen = !_isOpen;
    ShowJoinLimit();
}

void Page_Team::OnLvLimitReduceBtnClick() {
    // A limit below one step cannot be lowered, which keeps it from going under 0.
    if (_lvCurLimit < LV_INTERVAL) return;
    _lvCurLimit -= LV_INTERVAL;
    TeamRowLooks::SetNumber(Txt_LvLimit.get(), _lvCurLimit);
}

void Page_Team::OnLvLimitAddBtnClick() {
    // With a step of 10 and a maximum of 30, a click at 20 gives 30. At 30 the limit stays, and
    // the tip names 40, the level the player needs for the next step.
    if (_lvCurLimit + LV_INTERVAL <= _lvMaxLimit) {
        _lvCurLimit += LV_INTERVAL;
        TeamRowLooks::SetNumber(Txt_LvLimit.get(), _lvCurLimit);
        return;
    }
    ShowTip(localized("team_build_tips1", {_lvMaxLimit + LV_INTERVAL}), Btn_LvLimitReduce.get());
}

void Page_Team::OnChangeBadgeBtnClick() {
    // The current badge is handed over as a std::int32_t so that the window can start from it. The
    // choice comes back through TEAM_BADGE_SELECT, not as a return value.
    if (ui::WindowHandler* windows = ui::WindowHandler::Current())
        windows->ShowWindow("Page_TeamSelectTeamBadge", {std::any(_teamBadgeId)});
}

void Page_Team::OnRecieveSelectBadge(const IMessage& msg) {
    // The pointer form of any_cast gives null for a wrong type instead of throwing. The type must
    // match exactly: a message carrying another integer type is ignored.
    const auto* id = std::any_cast<std::int32_t>(&msg.Data);
    if (!id) return;
    _teamBadgeId = *id;
    TeamRowLooks::ShowBadge(Img_TeamHead.get(), _teamBadgeId);
}

void Page_Team::OnCreateTeamBtnClick() {
    // The checks run from the cheapest to the one that leaves the page: the name, forbidden words,
    // gold, the player's own name. The request is sent only when all have passed, and each failure
    // shows its own tip or window.
    _inputNameValue = cleaned(_inputNameValue);
    if (_inputNameValue.empty() || blank(_inputNameValue) ||
        Util::StrLength(_inputNameValue) < kShortestName) {
        ShowTip(localized("team_build_tips2", {kShortestName}), Btn_CreateBtn.get());
        return;
    }
    // The description is optional, so an empty one is not checked; the name has been found
    // non-empty above.
    if (isForbidden(_inputNameValue) || (!_inputDescValue.empty() && isForbidden(_inputDescValue))) {
        ShowTip(localized("team_name_tips2"), Btn_CreateBtn.get());
        return;
    }
    TeamPageServices* services = TeamPageServices::Current();
    if (gold() < CREATE_TEAM_COST) {
        if (services) services->ShowGoldStoreWindow(kGoldStorePage);
        return;
    }
    UserDataManager* user = UserDataManager::instance();
    // A player who has not yet chosen a name is sent to the naming window first, and no request
    // goes out. Without user data the same path is taken.
    if (!user || !user->GetUserData().IsChangedUserName) {
        if (ui::WindowHandler* windows = ui::WindowHandler::Current())
            windows->ShowWindow("Page_TeamCreateName", {std::any(true)});
        return;
    }
    if (!services) return;
    // The answer can arrive after the page is gone. The reference is captured along with this and
    // tested first, so the callback does not touch a destroyed page.
    plat::Ref<plat::Component> self(*this);
    services->RequsetCreateTeam(_inputNameValue, _inputDescValue, _teamBadgeId, _lvCurLimit, _isOpen,
                                [self, this](bool isOk) {
                                    if (self.alive()) CreateTeamCallBack(isOk);
                                });
}

void Page_Team::CreateTeamCallBack(bool isOk) {
    // The gold is taken only after the server has created the team, so a refusal costs nothing and
    // leaves the form as the player filled it in.
    if (!isOk) return;
    if (UserDataManager* user = UserDataManager::instance())
        user->ChangeGold(-CREATE_TEAM_COST, kCreateTeamGoldRecord, true);
    UpdateUI();
}

// ---- The search panel ----

void Page_Team::ShowSearchTeamPage() {
    // The search starts over: first page, no remembered word, and neither results nor the no-team
    // panel on show.
    _searchStartIndex = 0;
    _lastInputValue.clear();
    _inputValue.clear();
    if (plat::InputField* f = Ipt_SearchTeam.get()) f->setTextWithoutNotify("");
    show(Tran_SearchNoTeam, false);
    show(Tran_SearchTeamScroll, false);
}

void Page_Team::OnCreateNameValueChanged(const std::string& value) {
    // The field falls back to the last text that fitted. Setting it runs this handler again, which
    // ends there because that text is within the limit.
    if (Util::StrLength(value) > kSearchUnits) {
        if (plat::InputField* f = Ipt_SearchTeam.get()) f->setText(_inputValue);
        return;
    }
    _inputValue = value;
}

void Page_Team::OnCreateNameEndEdit(const std::string& value) {
    _inputValue = value;
}

void Page_Team::OnSearchTeamBtnClick() {
    const std::string word = _inputValue;
    if (word.empty() || Util::StrLength(word) < kShortestName) {
        ShowTip(localized("team_search_tips", {kShortestName}), nullptr);
        return;
    }
    if (isForbidden(word)) {
        ShowTip(localized("team_find_tips2"), nullptr);
        return;
    }
    // Pressing search again with the same word asks for the next page, while a new word starts at
    // 0. With a count of 20, the first press asks for 0 to 19 and the second for 20 to 39.
    if (word != _lastInputValue) _searchStartIndex = 0;
    show(Tran_Loading, true);
    if (TeamPageServices* services = TeamPageServices::Current())
        services->RequestSearchTeam(word, _searchStartIndex, _searchStartIndex + kSearchCount - 1);
    _lastInputValue = word;
}

// The search panel serves players with and without a team, and each state has its own tab field.
// Only the field for the current state is meaningful, so the team state is asked first.
bool Page_Team::IsSearchTabOpen() const {
    const TeamManager* manager = TeamRowLooks::Manager();
    if (manager && manager->IsInTeam()) return _labelTeamInType == PageTeamInLabelType::SearchTeam;
    return _labelType == PageTeamLabelType::SearchTeam;
}

void Page_Team::OnRecieveSearchTeam(const IMessage& msg) {
    const TeamPageServices* services = TeamPageServices::Current();
    // A late answer is dropped when the connection is gone or the search tab has been left, so it
    // cannot bring up results over another tab.
    if (!services || !services->IsOnline() || !IsSearchTabOpen()) return;
    const auto* resp = std::any_cast<std::shared_ptr<Proto_SearchTeamResp>>(&msg.Data);
    // Two cases are covered: data of another type, and the right type holding a null pointer.
    if (!resp || !*resp) return;
    SearchCallBack(**resp);
}

void Page_Team::SearchCallBack(const Proto_SearchTeamResp& resp) {
    show(Tran_Loading, false);
    show(Tran_SearchNoTeam, false);
    show(Tran_SearchTeamScroll, false);
    if (!resp.team_list_info.empty()) {
        show(Tran_SearchTeamScroll, true);
        _searchShown = resp.team_list_info;
        if (LoopList_Team_SearchTeam* list = _searchTeamLoopList.get())
            list->InitLoopList(&_searchShown, {1080, 202}, 20, {1080, 80});
    } else {
        show(Tran_SearchNoTeam, true);
    }
    // The next start moves on by one page, or returns to 0 after the last one, so a further press
    // of the same word goes round to the beginning.
    _searchStartIndex = resp.is_end ? 0 : _searchStartIndex + kSearchCount;
}

void Page_Team::OnRecieveJoinReqCallBack(const IMessage& msg) {
    const auto* teamId = std::any_cast<std::string>(&msg.Data);
    LoopList_Team_SearchTeam* list = _searchTeamLoopList.get();
    if (!teamId || !list || list->ItemDatas().empty()) return;
    const auto& records = list->ItemDatas();
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (!records[i] || records[i]->Data.team_id != *teamId) continue;
        // The record is copied, changed and handed back through UpdateItemData, which puts the
        // changed row into the list. Only the first row with the team's id is marked, and an id
        // that is not listed changes nothing.
        SearchTeamData marked = records[i]->Data;
        marked.is_waiting = true;
        list->UpdateItemData(static_cast<int>(i), marked);
        return;
    }
}

void Page_Team::OnRecieveRefreshTeamInfo(const IMessage&) {
    // Only the in-team search is reset. Without a team this label is None, so a refresh does not
    // clear the search of a player who is still looking for a team.
    if (_labelTeamInType == PageTeamInLabelType::SearchTeam) ShowSearchTeamPage();
}

// ---- Connection slow ----

void Page_Team::OnRecievePingPongRefresh(const IMessage& msg) {
    const auto* slow = std::any_cast<bool>(&msg.Data);
    // Only a change of state goes further. Repeated messages of the same kind would otherwise
    // restart the delay of the no-network check, and it might never fire.
    if (!slow || *slow == _isShowNetWorkLoading) return;
    _isShowNetWorkLoading = *slow;
    if (*slow) {
        show(Tran_Online, false);
        show(Tran_NoNetWork, false);
        show(Tran_Loading, true);
        StartNoNetworkCheck();
        return;
    }
    // The connection is good again: the content returns, and the data that may have gone stale
    // meanwhile is loaded anew, with the chat and the member list only for a player in a team.
    show(Tran_NoNetWork, false);
    show(Tran_Online, true);
    if (TeamPageServices* services = TeamPageServices::Current()) services->RequestTeamRecommend();
    const TeamManager* manager = TeamRowLooks::Manager();
    if (manager && manager->IsInTeam()) {
        UpdateTeamInUI();
        LoadChatData(true);
        InitMyTeamMemberList();
    }
}

}  // namespace m3::team
