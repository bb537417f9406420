/*
 * Runs the leaderboard's tabs, lists and team bubble. OnLoadedUIObj has to come first: it works
 * out the channel's tabs, attaches the lists and starts listening, and InitData then picks the
 * level tab through ChangeLabelType. That method resets the view, puts up the loading node and
 * calls the tab's loader, which swaps the node for the list if the data is there. The level and
 * friend loaders run again when their message arrives, so each checks which tab is chosen before
 * it shows a list. Row clicks all end in OpenTips, which shares _screenClickIndex with the screen
 * click handler.
 */
#include "pages/profile/Page_Rank.h"

#include "pages/profile/ProfileSupport.h"
#include "pages/profile/RankRules.h"
#include "pages/profile/RankSources.h"
#include "pages/profile/SettingsEnvironment.h"
#include "pages/rewards/TeamWidgets.h"

#include "core/app/GameManager.h"
#include "core/app/MessageDispatcher.h"
#include "core/app/MessageHandler.h"
#include "core/log/LogUtil.h"

#include "platform/base/Delegate.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <functional>

namespace m3 {

namespace {

// Adding and removing the listeners both use this key; with different keys OnRelease would not
// find what OnLoadedUIObj added.
constexpr const char* kPageListenKey = "Page_Rank";
// The spelling is part of the contract: the sender must use the very same string, so changing it
// here alone would cut the page off from its data.
constexpr const char* kGlobalMessage = "RECIVEVE_RANK_GLOBAL";
constexpr const char* kFriendMessage = "RECIVEVE_RANK_FRIEND";
constexpr float kBadgeDrop = 0.05f;
constexpr float kPlayerOffset = 30.0f;
constexpr float kTeamOffset = 80.0f;
constexpr float kTipsHeightLimit = -3.0f;

// Null for a button that was not found or no longer exists, so callers can test the node alone.
plat::Node* nodeOf(const plat::Ref<plat::Button>& button) {
    return button.alive() ? &button->node() : nullptr;
}

EChannelType channel() {
    return SettingsEnvironment::Current().Channel();
}

// Position of the first match, or -1 when there is none, which scrollTo takes as "stay where you
// are".
template <class Entry, class Pred>
int indexOf(const std::vector<Entry>& entries, Pred pred) {
    const auto found = std::find_if(entries.begin(), entries.end(), pred);
    return found == entries.end() ? -1 : static_cast<int>(found - entries.begin());
}

template <class List>
void scrollTo(List* list, int index) {
    if (list && index >= 0) list->ToTargetPos(index, true, Page_Rank::kScrollSeconds, {});
}

}  // namespace

Page_Rank::Page_Rank() {
    IsCallSystemBack = true;
    IsPlayFullScreenAudio = true;
    CacheAssets = {"Sol_TeamInfoTips", "Sol_RankFriend",   "Sol_RankLevel",
                   "Sol_RankStar",     "Sol_TeamBestTeam", "Sol_Prop_Head"};
    const std::string content = "SafePanel/Tran_RankContent";
    const std::string label = content + "/Tran_RankLabel";
    DeclareView("Tran_RankContent", content, Tran_RankContent);
    DeclareView("Scrr_Level", content + "/Mask/Scrr_Level", Scrr_Level);
    DeclareView("Scrr_Star", content + "/Mask/Scrr_Star", Scrr_Star);
    DeclareView("Scrr_Team", content + "/Mask/Scrr_Team", Scrr_Team);
    DeclareView("Scrr_Friends", content + "/Mask/Scrr_Friends", Scrr_Friends);
    DeclareView("Tran_RankLabel", label, Tran_RankLabel);
    DeclareView("Img_RankTip", label + "/Img_RankTip", Img_RankTip);
    DeclareView("Btn_LevelRank", label + "/Btn_LevelRank", Btn_LevelRank);
    DeclareView("Btn_StarRank", label + "/Btn_StarRank", Btn_StarRank);
    DeclareView("Btn_TeamRank", label + "/Btn_TeamRank", Btn_TeamRank);
    DeclareView("Btn_FriendRank", label + "/Btn_FriendRank", Btn_FriendRank);
    DeclareView("Tran_LevelRankSelect", label + "/Tran_LevelRankSelect", Tran_LevelRankSelect);
    DeclareView("Tran_StarRankSelect", label + "/Tran_StarRankSelect", Tran_StarRankSelect);
    DeclareView("Tran_TeamRankSelect", label + "/Tran_TeamRankSelect", Tran_TeamRankSelect);
    DeclareView("Tran_FriendRankSelect", label + "/Tran_FriendRankSelect", Tran_FriendRankSelect);
    DeclareView("Tran_Friend", content + "/Tran_Friend", Tran_Friend);
    DeclareView("Tran_NoConnect", content + "/Tran_Friend/Tran_NoConnect", Tran_NoConnect);
    DeclareView("Btn_Connect", content + "/Tran_Friend/Tran_NoConnect/Btn_Connect", Btn_Connect);
    DeclareView("Tran_Loading", "SafePanel/Tran_Loading", Tran_Loading);
    DeclareView("Btn_Close", "SafePanel/Bottom/Btn_Close", Btn_Close);
    DeclareView("Tran_TeamInfoTips", "SafePanel/Tran_TeamInfoTips", Tran_TeamInfoTips);
}

// Gathers the nodes that belong to one tab. The pointers are read from the Refs on each call and
// are meant for immediate use, not for keeping; some may be null, and for None all of them are.
Page_Rank::Tab Page_Rank::TabOf(ERankType type) const {
    switch (type) {
        case ERankType::Level:
            return {type, nodeOf(Btn_LevelRank), Tran_LevelRankSelect.get(), Scrr_Level.get()};
        case ERankType::Star: return {type, nodeOf(Btn_StarRank), Tran_StarRankSelect.get(), Scrr_Star.get()};
        case ERankType::Team: return {type, nodeOf(Btn_TeamRank), Tran_TeamRankSelect.get(), Scrr_Team.get()};
        case ERankType::Friend:
            return {type, nodeOf(Btn_FriendRank), Tran_FriendRankSelect.get(), Scrr_Friends.get()};
        case ERankType::None: break;
    }
    return {};
}

void Page_Rank::OnLoadedUIObj() {
    if (plat::Node* loading = Tran_Loading.get()) {
        if (loading->childCount() > 0) loading->child(0).setActive(true);
        loading->setActive(true);
    }
    if (plat::Button* close = Btn_Close.get())
        close->onClick().add(
            plat::Delegate<>::bind(static_cast<ui::UIBase&>(*this), &ui::UIBase::OnCloseBtnClick));
    // The bubble is the first child of its holder, a single object that is reused for whichever
    // row is clicked. It stays hidden until OpenTips shows it.
    if (plat::Node* holder = Tran_TeamInfoTips.get(); holder && holder->childCount() > 0)
        if (Sol_TeamInfoTips* tips = Sol_TeamInfoTips::Bind(holder->child(0))) {
            _teamInfoTips = plat::Ref<Sol_TeamInfoTips>(*tips);
            tips->node().setActive(false);
        }
    // All four kinds are hidden here, not just the offered ones: ChangeLabelType only touches the
    // tabs in _tabs, so a kind the channel lacks stays hidden from here on.
    for (ERankType type : {ERankType::Level, ERankType::Star, ERankType::Team, ERankType::Friend}) {
        const Tab tab = TabOf(type);
        profile::Show(tab.button, false);
        profile::Show(tab.select, false);
        profile::Show(tab.scroll, false);
    }
    // Has to be filled before the first ChangeLabelType, which refuses any type not found in it.
    _tabs = rank_rules::TabsFor(channel());
    const GameManager* game = GameManager::instance();
    const float width = game ? game->GetRootCanvasWidth() : 0.0f;
    // Without a GameManager the width is 0, the loop does not run, and the tabs keep the places
    // they have in the layout.
    for (std::size_t i = 0; i < _tabs.size() && width > 0.0f; ++i) {
        const rank_rules::TabPlace place = rank_rules::PlaceOfTab(width, _tabs.size(), i);
        const Tab tab = TabOf(_tabs[i]);
        // The button and its selected look take turns on screen, so both get the same slot. Only
        // width and x change; height and y stay as laid out.
        for (plat::Node* part : {tab.button, tab.select}) {
            plat::RectTransform* rect = part ? part->getComponent<plat::RectTransform>() : nullptr;
            if (!rect) continue;
            rect->setSizeDelta({place.width, rect->sizeDelta().y});
            rect->setAnchoredPosition({place.x, rect->anchoredPosition().y});
        }
    }
    if (plat::Node* scroll = Scrr_Level.get()) {
        LoopList_Rank_Levels& list = LoopList_Rank_Levels::AddTo(*scroll);
        // The row's type picks the OnItemBtnClick overload, and with it the node the bubble hangs
        // on.
        list.ItemClickHandle = [this](Sol_RankLevel& row) { OnItemBtnClick(row); };
        _levelsRankList = plat::Ref<LoopList_Rank_Levels>(list);
    }
    if (plat::Node* scroll = Scrr_Team.get()) {
        LoopList_Rank_Teams& list = LoopList_Rank_Teams::AddTo(*scroll);
        list.ItemClickHandle = [this](team::Sol_TeamBestTeam& row) { OnItemBtnClick(row); };
        _teamsRankList = plat::Ref<LoopList_Rank_Teams>(list);
    }
    if (plat::Node* scroll = Scrr_Friends.get()) {
        LoopList_Rank_Friends& list = LoopList_Rank_Friends::AddTo(*scroll);
        list.ItemClickHandle = [this](Sol_RankFriend& row) { OnItemBtnClick(row); };
        _friendsRankList = plat::Ref<LoopList_Rank_Friends>(list);
    }
    if (plat::Button* b = Btn_LevelRank.get())
        b->onClick().add(plat::Delegate<>::bind(*this, &Page_Rank::OnPlayerRankBtnClick));
    if (plat::Button* b = Btn_TeamRank.get())
        b->onClick().add(plat::Delegate<>::bind(*this, &Page_Rank::OnTeamRankBtnClick));
    if (plat::Button* b = Btn_FriendRank.get())
        b->onClick().add(plat::Delegate<>::bind(*this, &Page_Rank::OnFriendRankBtnClick));
    if (plat::Button* b = Btn_Connect.get())
        b->onClick().add(plat::Delegate<>::bind(*this, &Page_Rank::OnLoginFbBtnClick));
    // Pairs with OnRelease, which clears the flag: the two listeners are added once until they are
    // removed again.
    if (_listening) return;
    _listening = true;
    // The message carries no data for the page; the loader fetches the entries from RankSources
    // itself. It may arrive while another tab is open, which the loader checks.
    MessageDispatcher::AddListener(
        kGlobalMessage,
        MessageHandler::Keyed(*this, kPageListenKey, [this](const IMessage&) { LoadLevelRankInfo(); }));
    MessageDispatcher::AddListener(
        kFriendMessage,
        MessageHandler::Keyed(*this, kPageListenKey, [this](const IMessage&) { LoadFriendRankInfo(); }));
}

void Page_Rank::OnRelease() {
    if (!_listening) return;
    _listening = false;
    // Only the owner and the key need to match the handlers added earlier, so the body can be
    // empty and one handler serves both messages.
    const MessageHandler handler = MessageHandler::Keyed(*this, kPageListenKey, [](const IMessage&) {});
    MessageDispatcher::RemoveListener(kGlobalMessage, handler);
    MessageDispatcher::RemoveListener(kFriendMessage, handler);
}

// Reads the chosen tab from the view: ChangeLabelType leaves the select node active for the chosen
// tab alone. False when the node is missing.
bool Page_Rank::IsSelectShown(ERankType type) const {
    const plat::Node* select = TabOf(type).select;
    return select && select->activeSelf();
}

void Page_Rank::SetTipHeight(float height) {
    plat::RectTransform* rect =
        Img_RankTip.get() ? Img_RankTip->node().getComponent<plat::RectTransform>() : nullptr;
    if (rect) rect->setSizeDelta({rect->sizeDelta().x, height});
}

// Switches tabs in a fixed order: check the type, store it, reset every offered tab, then mark the
// chosen one and load it.
void Page_Rank::ChangeLabelType(ERankType labelType) {
    // Forgets the current tab without touching the view, so choosing the same tab next runs the
    // whole switch again instead of stopping at the check below.
    if (labelType == ERankType::None) {
        _labelType = ERankType::None;
        return;
    }
    if (labelType == _labelType) return;
    // A refused type leaves both _labelType and the screen as they were.
    if (std::find(_tabs.begin(), _tabs.end(), labelType) == _tabs.end()) {
        LogUtil::LogError("Page_Rank: a tab this channel does not offer");
        return;
    }
    // Set before the loaders run, because LoadFriendRankInfo and GetFriends read it to tell
    // whether their tab is in front.
    _labelType = labelType;
    for (ERankType type : _tabs) {
        const Tab tab = TabOf(type);
        profile::Show(tab.button, true);
        profile::Show(tab.select, false);
        profile::Show(tab.scroll, false);
    }
    profile::Show(Tran_Friend, false);
    // Stays up until a loader has something to show; with no entries yet, this is what the player
    // sees.
    profile::Show(Tran_Loading, true);
    SetTipHeight(kTipShortHeight);
    const Tab chosen = TabOf(labelType);
    profile::Show(chosen.button, false);
    profile::Show(chosen.select, true);
    if (labelType == ERankType::Level) LoadLevelRankInfo();
    if (labelType == ERankType::Team) LoadTeamRankInfo();
    if (labelType == ERankType::Friend) LoadFriendRankInfo();
}

void Page_Rank::ShowList(ERankType type) {
    profile::Show(Tran_Loading, false);
    profile::Show(TabOf(type).scroll, true);
}

void Page_Rank::LoadLevelRankInfo() {
    const std::vector<team::UserRankData>* entries = RankSources::Current().LevelRanks();
    // With no entries the loading node stays, and the global message calls this again. The last
    // test keeps a late answer from showing this list over another tab.
    if (!entries || entries->empty() || !IsSelectShown(ERankType::Level)) return;
    ShowList(ERankType::Level);
    // Coming back to the tab only shows the list again, so its rows and scroll position are kept.
    if (_levelRankLoaded) return;
    LoopList_Rank_Levels* list = _levelsRankList.get();
    if (!list) return;
    // Set only once the list exists, so a call without one does not use up the single filling.
    _levelRankLoaded = true;
    _levels = *entries;  // the list keeps the entries of its first filling
    // The list is given the address of the page's own copy, not of the vector in RankSources,
    // which may change with a later answer.
    list->InitLoopList(&_levels, {kItemWidth, kItemHeight}, 0.0f, {kItemWidth, kExtraHeight});
    scrollTo(list, indexOf(_levels, [](const team::UserRankData& e) { return e.is_self; }));
}

void Page_Rank::LoadTeamRankInfo() {
    const std::vector<team::TeamRankData>* entries = RankSources::Current().TeamRanks();
    if (!entries || entries->empty() || !IsSelectShown(ERankType::Team)) return;
    ShowList(ERankType::Team);
    if (_teamRankLoaded) return;
    LoopList_Rank_Teams* list = _teamsRankList.get();
    if (!list) return;
    _teamRankLoaded = true;
    _teams = *entries;
    list->InitLoopList(&_teams, {kItemWidth, kItemHeight}, 0.0f, {kItemWidth, kExtraHeight});
    const std::string own = RankSources::Current().OwnTeamId();
    // A player without a team has no own row here, so the list stays at its start.
    if (!own.empty())
        scrollTo(list, indexOf(_teams, [&](const team::TeamRankData& e) { return e.team_id == own; }));
}

// Goes through the cases in order: no linked account shows the connect panel, no stored list asks
// for one, an empty list keeps the loading node, and a filled one is shown. Linking is checked
// first because without it there are no friends to ask for.
void Page_Rank::LoadFriendRankInfo() {
    RankSources& sources = RankSources::Current();
    if (!sources.IsBindFB()) {
        profile::Show(Tran_Loading, false);
        profile::Show(Tran_Friend, true);
        SetTipHeight(kTipConnectHeight);
        return;
    }
    profile::Show(Tran_Friend, false);
    SetTipHeight(kTipShortHeight);
    const std::vector<RankData>* entries = sources.FriendRanks();
    // Null and empty differ: null starts a request, while an empty list does not. Asking again on
    // empty could loop, since the answer's message leads back here.
    if (!entries) {
        GetFriends();
        return;
    }
    // The message can come in while another tab is open; the entries then wait in RankSources
    // until this tab is chosen.
    if (_labelType != ERankType::Friend) return;
    if (entries->empty()) {
        profile::Show(Tran_Loading, true);
        profile::Show(Scrr_Friends, false);
        return;
    }
    ShowList(ERankType::Friend);
    LoopList_Rank_Friends* list = _friendsRankList.get();
    if (!list) return;
    // Unlike the other two lists, this one is refilled on each call. The list was given this
    // vector's address, so InitLoopList has to follow the assignment at once to take up the new
    // size.
    _friends = *entries;
    list->InitLoopList(&_friends, {kItemWidth, kItemHeight}, 0.0f, {kItemWidth, kExtraHeight});
    const int own = indexOf(_friends, [](const RankData& e) { return e.self; });
    // GetFriends adds the player's own id to the request, so an own entry is expected. If it is
    // missing, the list is still shown, just not scrolled.
    if (own < 0) LogUtil::LogError("Page_Rank: the friend list holds no own entry");
    scrollTo(list, own);
}

void Page_Rank::GetFriends() {
    // A message can lead here while another tab is in front, and that tab's view must not be
    // disturbed.
    if (_labelType == ERankType::Friend) {
        profile::Show(Tran_Loading, true);
        profile::Show(Scrr_Friends, false);
    }
    // Two steps: fetch the friends' ids, then ask for the ranks of those ids plus the player's
    // own, so two friends make a request for three. The callback captures nothing of the page and
    // therefore still works after the page has closed.
    RankSources::Current().GetFriends([](std::vector<std::string> ids) {
        RankSources& sources = RankSources::Current();
        ids.push_back(sources.OwnSocialId());
        sources.RequestFriendRank(ids);
    });
}

void Page_Rank::OnLoginFbBtnClick() {
    // Handed to the login page, which may outlive this one, hence the Ref. The link is checked
    // again, so the connect panel stays if the callback runs without a linked account.
    const std::function<void()> bound = [self = plat::Ref<Page_Rank>(*this)] {
        Page_Rank* page = self.get();
        if (page && RankSources::Current().IsBindFB()) profile::Show(page->Tran_Friend, false);
    };
    const bool china = channel() == EChannelType::China;
    profile::OpenPage(china ? "Page_LoginSocial" : "Page_LoginSocialId", {bound, true});
}

// Opens the bubble at a row, moves it there from another row, or closes it when the same row is
// clicked again.
void Page_Rank::OpenTips(plat::Node& row, plat::Node* anchor, float drop, float offset,
                         const std::string& teamId) {
    Sol_TeamInfoTips* tips = _teamInfoTips.get();
    if (!tips) return;
    if (tips->node().activeSelf() && _tipsRow.get() == &row) {
        ShowMemberTips(false);
        return;
    }
    // A player without a team has an empty id, and there is nothing to show for them.
    if (teamId.empty()) return;
    // Marks that the click now opening the bubble will also reach HandleOnScreenClick. Traced: the
    // row click sets 1, the screen handler sets it back to 0 and leaves the bubble open, and the
    // next click finds 0 and closes it. Without the mark the bubble would vanish in the click that
    // opened it.
    _screenClickIndex = 1;
    _tipsRow = plat::Ref<plat::Node>(row);
    ShowMemberTips(true);
    // Without a badge node the row's own position is used. The drop then lowers the point, by 0.05
    // for player rows and by 0 for team rows.
    plat::Vec3 at = anchor ? anchor->transform().position() : row.transform().position();
    at.y -= drop;
    tips->UpdateData(&row, at, offset, SortingOrder, teamId, kTipsHeightLimit, false);
}

void Page_Rank::OnItemBtnClick(Sol_RankLevel& row) {
    OpenTips(row.node(), row.Tran_Badge.get(), kBadgeDrop, kPlayerOffset, row.Data_.team_id);
}

void Page_Rank::OnItemBtnClick(Sol_RankFriend& row) {
    OpenTips(row.node(), row.Tran_Badge.get(), kBadgeDrop, kPlayerOffset, row.Data_.team_id);
}

void Page_Rank::OnItemBtnClick(team::Sol_TeamBestTeam& row) {
    // Team rows hang the bubble on the badge frame, with an offset of 80 instead of the 30 used
    // for players.
    plat::Node* frame = row.Img_BadgeFrame.alive() ? &row.Img_BadgeFrame->node() : nullptr;
    OpenTips(row.node(), frame, 0.0f, kTeamOffset, row.Data.team_id);
}

void Page_Rank::ShowMemberTips(bool show) {
    if (Sol_TeamInfoTips* tips = _teamInfoTips.get()) tips->node().setActive(show);
    // Dropping the row on hiding keeps the bubble from staying tied to a row it no longer belongs
    // to.
    if (!show) _tipsRow = {};
}

void Page_Rank::HandleOnScreenClick() {
    if (_screenClickIndex == 1) {
        _screenClickIndex = 0;  // the click that opened the bubble
        return;
    }
    ShowMemberTips(false);
}

// A drag counts as a click, so scrolling the list closes the bubble instead of leaving it behind
// at the old spot. It also uses up the mark set by OpenTips if that is still there.
void Page_Rank::HandleOnDrag(plat::Vec2) {
    HandleOnScreenClick();
}

}  // namespace m3
