// Page_Team's in-team view: the header, the chat with its input and life request, the members and
// the captain's member tips.

#include "team/pages/Page_Team.h"
#include "team/pages/TeamPageServices.h"
#include "team/pages/TeamRowLooks.h"
#include "team/state/DirtyWordsManager.h"
#include "team/state/TeamManager.h"

#include "data/ConfigUtil.h"
#include "ui/framework/WindowHandler.h"
#include "ui/overlays/Permanent_FloatTips.h"

#include "core/app/DispatcherName.h"
#include "core/app/GameManager.h"
#include "core/app/GetGoldFloatTipData.h"
#include "core/app/MessageDispatcher.h"
#include "core/log/LogUtil.h"
#include "core/util/DisplayUtil.h"
#include "core/util/Util.h"

#include "platform/anim/Animator.h"
#include "platform/base/Delegate.h"
#include "platform/scene/Node.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <any>
#include <charconv>
#include <memory>

namespace m3::team {

namespace {

using TeamInNames = DispatcherName;
constexpr const char* kMemberTipsInAnimation = "Permanent_AwardPreview_Tran_Tips_In_Anim";
constexpr const char* kGoldTipTemplate = "Sol_GetGold_FloatTip";

// A view that is not there is passed over, so callers need no null checks.
void showPart(const plat::Ref<plat::Node>& node, bool on) {
    if (plat::Node* n = node.get()) n->setActive(on);
}

// Null both without a manager and outside a team, and the readers below do nothing then. The
// pointer is not owned here: use it within the call and fetch it again next time.
const MyTeamData* teamInData() {
    const TeamManager* manager = TeamRowLooks::Manager();
    if (!manager || !manager->IsInTeam()) return nullptr;
    return manager->GetMyTeamData().get();
}

TeamChatServices* teamInChat() {
    TeamPageServices* services = TeamPageServices::Current();
    return services ? services->ChatServices() : nullptr;
}

// Seconds from the chat services' clock, or 0 without them. At 0 no gift with a positive expiry is
// filtered out, and a positive stored request time counts as still ahead.
std::int64_t teamInNow() {
    const TeamChatServices* chat = teamInChat();
    return chat ? chat->NowSeconds() : 0;
}

// The time, in the same seconds as teamInNow, from which a life may be asked for again. The 0
// returned without services counts as already reached.
std::int64_t storedLifeRequestTime() {
    const TeamPageServices* services = TeamPageServices::Current();
    return services ? services->RequestLifeTime() : 0;
}

// The unclaimed lives at which the player may not ask for more; an unreadable value allows none.
std::int32_t requestLifeMax() {
    // from_chars skips no leading blanks and stops at the first foreign character, so the end is
    // compared as well: 5 is accepted, 5x is an error rather than 5. Returning 0 then makes
    // OnRequestLifeBtnClick refuse even with no unclaimed lives, as 0 >= 0.
    const std::string value = ConfigUtil::GlobalValue("RequestLifeMax");
    std::int32_t max = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), max);
    if (error != std::errc() || end != value.data() + value.size()) {
        LogUtil::LogError("Page_Team: RequestLifeMax is not a number: " + value);
        return 0;
    }
    return max;
}

// Moves a rect's pivot onto a world point, then shifts it by dy in its parent's space; the rect's
// own values are set, so the next layout keeps the place.
void placeRectAt(plat::RectTransform& rect, plat::Vec3 world, float dy) {
    // Works with a difference, as the anchored and the local position have different origins but
    // move by the same amount. With an anchored y of 100, a local y of 40, a target of 65 and a dy
    // of -20, the new anchored y is 100 + 65 - 40 - 20 = 105.
    const plat::Node* parent = rect.node().parent();
    const plat::Vec3 local = parent ? parent->transform().inverseTransformPoint(world) : world;
    // Has to come before localPosition is read: ShowMemberTips has just changed the pivot, and a
    // stale position would carry its error into the difference.
    rect.syncPlacement();
    const plat::Vec3 now = rect.node().transform().localPosition();
    const plat::Vec2 anchored = rect.anchoredPosition();
    rect.setAnchoredPosition({anchored.x + local.x - now.x, anchored.y + local.y - now.y + dy});
}

// Called on each countdown update, where the wording changes about once a minute; the comparison
// spares needless rewrites of the text.
void setTextIfChanged(plat::Text* text, const std::string& value) {
    if (text && text->text() != value) DisplayExtensions::SetSimpleStr(*text, value);
}

}  // namespace

// The prefixes build on each other (in, then chat, then bottom, then life), so a renamed node is
// followed by changing one of them.
void Page_Team::DeclareTeamInViews() {
    const std::string in = "SafePanel/Tran_Online/Tran_TeamIn/";
    const std::string top = in + "TopPage/";
    const std::string chat = in + "Tran_Chat/";
    const std::string bottom = chat + "Tran_ChatBottom/";
    const std::string life = bottom + "Btn_RequestLife/";
    const std::string tips = in + "Tran_MyTeam/Tran_TeamMemberTips/Pos/";
    DeclareView("Tran_TeamInSerachTeamIdle", top + "Btn_TeamInSerachTeamTeam/Tran_TeamInSerachTeamIdle",
                Tran_TeamInSerachTeamIdle);
    DeclareView("Tran_TeamInSerachTeamSelect", top + "Btn_TeamInSerachTeamTeam/Tran_TeamInSerachTeamSelect",
                Tran_TeamInSerachTeamSelect);
    DeclareView("Btn_Chat", top + "Btn_Chat", Btn_Chat);
    DeclareView("Tran_ChatIdle", top + "Btn_Chat/Tran_ChatIdle", Tran_ChatIdle);
    DeclareView("Tran_ChatSelect", top + "Btn_Chat/Tran_ChatSelect", Tran_ChatSelect);
    DeclareView("Txt_ChatMemberSelect", top + "Btn_Chat/Tran_ChatSelect/Txt_ChatMemberSelect",
                Txt_ChatMemberSelect);
    DeclareView("Btn_MyTeam", top + "Btn_MyTeam", Btn_MyTeam);
    DeclareView("Tran_MyTeamIdle", top + "Btn_MyTeam/Tran_MyTeamIdle", Tran_MyTeamIdle);
    DeclareView("Tran_MyTeamSelect", top + "Btn_MyTeam/Tran_MyTeamSelect", Tran_MyTeamSelect);
    DeclareView("Tran_TeamInfo", top + "Tran_TeamInfo", Tran_TeamInfo);
    DeclareView("Img_TeamBadge", top + "Tran_TeamInfo/TeamBadge/Img_TeamBadge", Img_TeamBadge);
    DeclareView("Txt_TeamName", top + "Tran_TeamInfo/Txt_TeamName", Txt_TeamName);
    DeclareView("Txt_TeamMemberCount", top + "Tran_TeamInfo/Txt_TeamMemberCount", Txt_TeamMemberCount);
    DeclareView("Btn_TeamInfo", top + "Tran_TeamInfo/Btn_TeamInfo", Btn_TeamInfo);
    DeclareView("Tran_Chat", in + "Tran_Chat", Tran_Chat);
    DeclareView("Tran_ChatScroll", chat + "Mask/Tran_ChatScroll", Tran_ChatScroll);
    DeclareView("Tran_ChatBottom", chat + "Tran_ChatBottom", Tran_ChatBottom);
    DeclareView("Ipt_SendMessage", bottom + "SendMessage/Ipt_SendMessage", Ipt_SendMessage);
    DeclareView("Btn_RequestLife", bottom + "Btn_RequestLife", Btn_RequestLife);
    DeclareView("Tran_RequestLifeShow", life + "Tran_RequestLifeShow", Tran_RequestLifeShow);
    DeclareView("Tran_RequestLifeWait", life + "Tran_RequestLifeWait", Tran_RequestLifeWait);
    DeclareView("Txt_RequestLifeWait", life + "Tran_RequestLifeWait/Txt_RequestLifeWait",
                Txt_RequestLifeWait);
    DeclareView("Tran_FloatTip", chat + "Tran_FloatTip", Tran_FloatTip);
    DeclareView("Tran_MyTeam", in + "Tran_MyTeam", Tran_MyTeam);
    DeclareView("Scrr_MyTeamMember", in + "Tran_MyTeam/Mask/Scrr_MyTeamMember", Scrr_MyTeamMember);
    DeclareView("Tran_TeamMemberTips", in + "Tran_MyTeam/Tran_TeamMemberTips", Tran_TeamMemberTips);
    DeclareView("Tran_TeamMemberTipsArrowUp", tips + "Tran_TeamMemberTipsArrowUp",
                Tran_TeamMemberTipsArrowUp);
    DeclareView("Tran_TeamMemberTipsArrowDown", tips + "Tran_TeamMemberTipsArrowDown",
                Tran_TeamMemberTipsArrowDown);
    DeclareView("Btn_TeamMemberTips", tips + "Btn_TeamMemberTips", Btn_TeamMemberTips);
    DeclareView("Btn_ChangeCaptainTips", tips + "Btn_ChangeCaptainTips", Btn_ChangeCaptainTips);
}

// Every listener added here is removed in ReleaseTeamInViews with the same name and handler; a new
// one has to go into both, or messages would still be sent to a released page.
void Page_Team::LoadTeamInViews() {
    // The header.
    BindClick(Btn_TeamInfo, *this, &Page_Team::OnTeamInfoBtnClick);
    for (std::string_view name : {TeamInNames::BROADCAST_JOIN_TEAM, TeamInNames::BROADCAST_QUIT_TEAM,
                                  TeamInNames::BROADCAST_MEMBER_KICK, TeamInNames::TEAM_ONLINE_COUNT_CHANGED})
        MessageDispatcher::AddListener(name, MessageHandler(this, &Page_Team::OnRecieveTeamInChange));
    // The members.
    if (plat::Node* scroll = Scrr_MyTeamMember.get()) {
        LoopList_Team_MyTeamMembers& list = LoopList_Team_MyTeamMembers::AddTo(*scroll);
        list.HandleItemClick = [this](Sol_TeamMyTeamMember& item, const std::string& tag) {
            OnMyTeamMemberClick(item, tag);
        };
        // The tips are placed once beside the tapped row and do not follow it, so scrolling closes
        // them.
        list.OnValueChanged = [this](plat::Vec2) { CloseMemberTips(); };
        _myTeamMembersLoopList = plat::Ref<LoopList_Team_MyTeamMembers>(list);
    }
    BindClick(Btn_MyTeam, *this, &Page_Team::ChangeToMyTeamTab);
    BindClick(Btn_TeamMemberTips, *this, &Page_Team::OnKickTeamMemberBtnClick);
    BindClick(Btn_ChangeCaptainTips, *this, &Page_Team::OnChangeTeamBtnClick);
    MessageDispatcher::AddListener(TeamInNames::TEAM_MEMBER_JOIN,
                                   MessageHandler(this, &Page_Team::OnRecieveTeamMemberAdded));
    MessageDispatcher::AddListener(TeamInNames::TEAM_MEMBER_LEAVE,
                                   MessageHandler(this, &Page_Team::OnRecieveTeamMemberRemoved));
    // Hidden with the flag down, so the first CloseMemberTips after loading is an ordinary hide.
    showPart(Tran_TeamMemberTips, false);
    _isShowKickMemberTips = false;
    // The chat.
    if (plat::Node* scroll = Tran_ChatScroll.get()) {
        LoopList_Team_Chat& list = LoopList_Team_Chat::AddTo(*scroll);
        list.Services = teamInChat();
        if (auto* rect = scroll->getComponent<plat::RectTransform>())
            list.ListParRect = plat::Ref<plat::RectTransform>(*rect);
        _chatLoopList = plat::Ref<LoopList_Team_Chat>(list);
    }
    if (plat::InputField* field = Ipt_SendMessage.get()) {
        field->onValueChanged().add(plat::Delegate<std::string>::bind(
            *this, "Ipt_SendMessage.changed",
            [this](std::string value) { OnSendMessageValueChanged(value); }));
        field->onEndEdit().add(plat::Delegate<std::string>::bind(
            *this, "Ipt_SendMessage.ended", [this](std::string value) { OnSendMessageEndEdit(value); }));
    }
    BindClick(Btn_RequestLife, *this, &Page_Team::OnRequestLifeBtnClick);
    BindClick(Btn_Chat, *this, &Page_Team::ChangeToChatTab);
    // Localized once here, since TeamInUpdate needs both units on each countdown update.
    _hourStr = TeamRowLooks::Localized("fly_hour");
    _minStr = TeamRowLooks::Localized("fly_min");
    MessageDispatcher::AddListener(TeamInNames::CHAT_DATA_REMOVED,
                                   MessageHandler(this, &Page_Team::OnRecieveChatDataRemoved));
    MessageDispatcher::AddListener(TeamInNames::CHAT_DATA_ADDED,
                                   MessageHandler(this, &Page_Team::OnRecieveChatDataAdded));
    MessageDispatcher::AddListener(TeamInNames::CHAT_DATA_UPDATE,
                                   MessageHandler(this, &Page_Team::OnRecieveChatDataUpdate));
    MessageDispatcher::AddListener(TeamInNames::GET_GOLD_FLOAT_TIP,
                                   MessageHandler(this, &Page_Team::OnGetGoldFloatTipMsg));
    MessageDispatcher::AddListener(TeamInNames::CHAT_DATAS_UPDATE,
                                   MessageHandler(this, &Page_Team::OnRecieveChatDatasUpdate));
}

void Page_Team::ReleaseTeamInViews() {
    for (std::string_view name : {TeamInNames::BROADCAST_JOIN_TEAM, TeamInNames::BROADCAST_QUIT_TEAM,
                                  TeamInNames::BROADCAST_MEMBER_KICK, TeamInNames::TEAM_ONLINE_COUNT_CHANGED})
        MessageDispatcher::RemoveListener(name, MessageHandler(this, &Page_Team::OnRecieveTeamInChange));
    MessageDispatcher::RemoveListener(TeamInNames::TEAM_MEMBER_JOIN,
                                      MessageHandler(this, &Page_Team::OnRecieveTeamMemberAdded));
    MessageDispatcher::RemoveListener(TeamInNames::TEAM_MEMBER_LEAVE,
                                      MessageHandler(this, &Page_Team::OnRecieveTeamMemberRemoved));
    MessageDispatcher::RemoveListener(TeamInNames::CHAT_DATA_REMOVED,
                                      MessageHandler(this, &Page_Team::OnRecieveChatDataRemoved));
    MessageDispatcher::RemoveListener(TeamInNames::CHAT_DATA_ADDED,
                                      MessageHandler(this, &Page_Team::OnRecieveChatDataAdded));
    MessageDispatcher::RemoveListener(TeamInNames::CHAT_DATA_UPDATE,
                                      MessageHandler(this, &Page_Team::OnRecieveChatDataUpdate));
    MessageDispatcher::RemoveListener(TeamInNames::GET_GOLD_FLOAT_TIP,
                                      MessageHandler(this, &Page_Team::OnGetGoldFloatTipMsg));
    MessageDispatcher::RemoveListener(TeamInNames::CHAT_DATAS_UPDATE,
                                      MessageHandler(this, &Page_Team::OnRecieveChatDatasUpdate));
}

// ---- The header ----

void Page_Team::UpdateTeamInUI() {
    const MyTeamData* team = teamInData();
    if (!team) return;
    TeamRowLooks::SetPlayerText(Txt_TeamName.get(), team->TeamInfo.name);
    // A member_num below 1 cannot be a real count, so the loaded members are counted instead: with
    // 0 and twelve loaded members the header says 12.
    const std::int32_t count = team->TeamInfo.member_num >= 1
                                   ? team->TeamInfo.member_num
                                   : static_cast<std::int32_t>(team->MemberDatas.size());
    if (plat::Text* text = Txt_TeamMemberCount.get())
        DisplayExtensions::SetSimpleStr(
            *text, TeamRowLooks::Localized("team_member") + ":" +
                       TeamRowLooks::MemberCountText(count, team->TeamInfo.Max,
                                                     TeamRowLooks::kHeaderMemberCountColor));
    TeamRowLooks::ShowBadge(Img_TeamBadge.get(), team->TeamInfo.badge);
    RefreshRequestLifeState();
}

// The payload is ignored; the header is rebuilt from the manager's data, which has to be current
// before these messages are sent.
void Page_Team::OnRecieveTeamInChange(const IMessage&) {
    UpdateTeamInUI();
}

// ---- Tabs ----

void Page_Team::ChangeToChatTab() {
    ChangeTeamInLabelType(PageTeamInLabelType::Chat, false);
}
void Page_Team::ChangeToMyTeamTab() {
    ChangeTeamInLabelType(PageTeamInLabelType::MyTeam, false);
}

// Puts the panels and tab marks into a known state, then fills the chosen panel. For None the
// panels and the loading view stay hidden and the tab marks are idle, but the team info still
// shows, as only the search tab hides it. forceUpadte matters to the chat alone.
void Page_Team::ShowTeamInTab(PageTeamInLabelType labelType, bool forceUpadte) {
    CloseMemberTips();
    for (const auto* part : {&Tran_Loading, &Tran_Chat, &Tran_MyTeam, &Tran_SearchTeam})
        showPart(*part, false);
    showPart(Tran_ChatSelect, labelType == PageTeamInLabelType::Chat);
    showPart(Tran_ChatIdle, labelType != PageTeamInLabelType::Chat);
    showPart(Tran_MyTeamSelect, labelType == PageTeamInLabelType::MyTeam);
    showPart(Tran_MyTeamIdle, labelType != PageTeamInLabelType::MyTeam);
    showPart(Tran_TeamInSerachTeamSelect, labelType == PageTeamInLabelType::SearchTeam);
    showPart(Tran_TeamInSerachTeamIdle, labelType != PageTeamInLabelType::SearchTeam);
    showPart(Tran_TeamInfo, labelType != PageTeamInLabelType::SearchTeam);
    switch (labelType) {
        case PageTeamInLabelType::Chat:
            showPart(Tran_Chat, true);
            // The chat is built once and kept unless forced; the member list below is rebuilt on
            // each visit.
            LoadChatData(forceUpadte);
            break;
        case PageTeamInLabelType::MyTeam:
            showPart(Tran_MyTeam, true);
            InitMyTeamMemberList();
            break;
        case PageTeamInLabelType::SearchTeam:
            showPart(Tran_SearchTeam, true);
            ShowSearchTeamPage();
            break;
        case PageTeamInLabelType::None: break;
    }
}

// ---- The chat ----

plat::Vec2 Page_Team::GetChatDataItemSize(const ChatData& chatData) {
    // The size goes into the list record before a row shows the entry. Only worded messages vary,
    // by the height of their bubble; the cast relies on InfoType naming the entry's true class. An
    // entry of kind None takes no room.
    switch (chatData.InfoType()) {
        case TeamChatDataInfoType::ChatWords:
            return {1080, BubbleHeight(static_cast<const ChatWordsData&>(chatData).content)};
        case TeamChatDataInfoType::Life: return {1080, 320};
        case TeamChatDataInfoType::RequestJoin: return {1080, 327};
        case TeamChatDataInfoType::JoinOrLeaveTeam: return {1080, 190};
        case TeamChatDataInfoType::BattlePassGift: return {1080, 320};
        case TeamChatDataInfoType::None: break;
    }
    return {0, 0};
}

LoopRecord<ChatEntry> Page_Team::GenerateLoopItemBaseData(const ChatEntry& chatData, int index) const {
    auto record = std::make_shared<LoopItemBaseData<ChatEntry>>();
    // Dereferenced without a check: both callers in this file drop null entries first.
    record->ItemSize = GetChatDataItemSize(*chatData);
    record->Index = index;
    record->Type = ELoopListType::Vertical;
    record->Data = chatData;
    return record;
}

std::vector<LoopRecord<ChatEntry>> Page_Team::GetChatLoopDatas(
    const std::vector<ChatEntry>& chatDatas) const {
    // Gift expiry is in milliseconds while the clock gives seconds. At 1000 s the limit is
    // 1000000: a gift with 999999 is left out, one with 1000000 is still shown.
    const std::int64_t nowMillis = teamInNow() * 1000;
    std::vector<LoopRecord<ChatEntry>> records;
    records.reserve(chatDatas.size());
    for (const ChatEntry& entry : chatDatas) {
        if (!entry) continue;
        if (entry->InfoType() == TeamChatDataInfoType::BattlePassGift &&
            static_cast<const BattlePassGiftData&>(*entry).expired_ts < nowMillis)
            continue;
        // The index comes from the records kept so far, not from the source position, so skipped
        // entries leave no gap: a message, an expired gift and another message give indexes 0 and
        // 1.
        records.push_back(GenerateLoopItemBaseData(entry, static_cast<int>(records.size())));
    }
    return records;
}

void Page_Team::LoadChatData(bool forceUpadte) {
    // Later messages are added one by one by OnRecieveChatDataAdded, so a return to the tab needs
    // no rebuild.
    if (_isInitChatList_TeamIn && !forceUpadte) return;
    const MyTeamData* team = teamInData();
    LoopList_Team_Chat* list = _chatLoopList.get();
    if (!team || !list) return;
    // Set only once team and list are there; set earlier, a first visit without data would block
    // later loads that are not forced.
    _isInitChatList_TeamIn = true;
    const std::vector<LoopRecord<ChatEntry>> records = GetChatLoopDatas(team->ChatDatas);
    list->InitLoopList(&records, {0, 140}, -10, {1080, 280});
    list->ToLast();
}

void Page_Team::OnRecieveChatDataAdded(const IMessage& msg) {
    const auto* entry = std::any_cast<std::shared_ptr<ChatData>>(&msg.Data);
    LoopList_Team_Chat* list = _chatLoopList.get();
    if (!entry || !*entry || !list) return;
    // The next index equals the current count: with seven items the new one gets 7.
    list->AddItem(GenerateLoopItemBaseData(*entry, static_cast<int>(list->ItemDatas().size())));
    // Scrolling to the end comes first, so that the last active row taken below is the new
    // entry's, and the entrance animation plays on that one.
    list->ToLast();
    const std::vector<Sol_TeamChatPar*> rows = list->GetSortedActiveItemList();
    if (!rows.empty() && rows.back()) rows.back()->ShowIntoAni();
}

void Page_Team::OnRecieveChatDataRemoved(const IMessage& msg) {
    const auto* entries = std::any_cast<std::vector<std::shared_ptr<ChatData>>>(&msg.Data);
    LoopList_Team_Chat* list = _chatLoopList.get();
    if (!entries || !list) return;
    std::vector<ChatEntry> removed = *entries;
    list->RemoveItems(removed);
}

void Page_Team::OnRecieveChatDataUpdate(const IMessage& msg) {
    const auto* entry = std::any_cast<std::shared_ptr<ChatData>>(&msg.Data);
    LoopList_Team_Chat* list = _chatLoopList.get();
    if (!entry || !*entry || !list) return;
    if (LogUtil::CanShowLog())
        LogUtil::Log("OnRecieveChatDataUpdate!!!chatData = " +
                     std::to_string(static_cast<int>((*entry)->InfoType())) + " " + (*entry)->from_id);
    list->UpdateItemData(*entry);
}

void Page_Team::OnRecieveChatDatasUpdate(const IMessage&) {
    // Forced, because the built-once flag would otherwise make the call return at once.
    LoadChatData(true);
}

// ---- The message input ----

void Page_Team::OnSendMessageValueChanged(const std::string& value) {
    const std::string spaced = Util::ReplaceTextSpaceForbidLine(value);
    // _inputMessageValue keeps the last text that fitted, and a change that is too long puts it
    // back into the field. It is this converted value, not the field's own text, that
    // OnSendMessageEndEdit checks and sends.
    if (Util::StrLength(spaced) > kMessageUnits) {
        if (plat::InputField* field = Ipt_SendMessage.get()) field->setText(_inputMessageValue);
        return;
    }
    _inputMessageValue = spaced;
}

void Page_Team::OnSendMessageEndEdit(const std::string&) {
    plat::InputField* field = Ipt_SendMessage.get();
    // Set without notifying, so that emptying the field does not run the change handler again.
    const auto clear = [this, field] {
        _inputMessageValue.clear();
        if (field) field->setTextWithoutNotify("");
    };
    if (_inputMessageValue.empty()) {
        clear();
        return;
    }
    // Checked before the way of leaving the field is looked at, so a forbidden text brings the tip
    // even when it would not have been sent.
    const DirtyWordsManager* words = DirtyWordsManager::instance();
    if (words && words->IsForbidden(_inputMessageValue)) {
        ShowTip(TeamRowLooks::Localized("team_name_tips2"), nullptr);
        clear();
        return;
    }
    // Only Enter (the keyboard's Done) sends; leaving the field any other way drops the text.
    const bool done = field && field->keyboardStatus() == plat::KeyboardStatus::Done;
    TeamPageServices* services = TeamPageServices::Current();
    // Has to come before clear, which empties the very string being sent.
    if (done && services) services->RequestSendChat(_inputMessageValue);
    clear();
    if (TeamChatServices* chat = teamInChat()) chat->RecordFunctionBtnClick(kSendMessageRecord);
}

// ---- Asking for lives ----

std::string Page_Team::RequestLifeWaitText(std::int64_t remaining, const std::string& hourStr,
                                           const std::string& minStr) {
    // 3725 s gives 1 hour and 125 / 60 = 2 minutes; 7200 s gives 2 hours and no minute part; 45 s
    // is raised to 1 minute, so a running wait does not show as blank.
    if (remaining <= 0) return {};
    const std::int64_t hours = remaining / 3600;
    const std::int64_t minutes = remaining < 60 ? 1 : remaining % 3600 / 60;
    std::string text;
    if (remaining >= 3600) text += std::to_string(hours) + hourStr;
    if (minutes >= 1) text += std::to_string(minutes) + minStr;
    return text;
}

void Page_Team::TeamInUpdate() {
    if (!teamInData() || !teamInChat()) return;
    // Positive while waiting. With a stored time of 1000, the wait text is still written at 999;
    // at 1000 the difference is 0, the flag disagrees below and the button comes back.
    const std::int64_t remaining = storedLifeRequestTime() - teamInNow();
    if (remaining > 0)
        setTextIfChanged(Txt_RequestLifeWait.get(), RequestLifeWaitText(remaining, _hourStr, _minStr));
    // Refreshes only on a change, as RefreshRequestLifeState sends a message each time. It also
    // turns the button to waiting after a request: once the stored time lies ahead, the two sides
    // differ on the next update.
    if (_isShowRequestLife != (remaining <= 0)) RefreshRequestLifeState();
}

// Sets the flag and both looks before sending the message, so listeners hear of a state that is
// already in place.
void Page_Team::RefreshRequestLifeState() {
    // Available from the stored time on, so the countdown and the button agree at 0.
    _isShowRequestLife = storedLifeRequestTime() <= teamInNow();
    showPart(Tran_RequestLifeShow, _isShowRequestLife);
    showPart(Tran_RequestLifeWait, !_isShowRequestLife);
    MessageDispatcher::SendMessage(TeamInNames::TEAM_LIFE_REQUEST_UPDATE);
}

void Page_Team::OnRequestLifeBtnClick() {
    TeamPageServices* services = TeamPageServices::Current();
    if (!services) return;
    const std::int32_t max = requestLifeMax();
    // Reaching the maximum is enough to refuse: with 5, five unclaimed lives are turned away and
    // four go on to the wait check. Compared as signed, so a negative setting refuses as well
    // instead of turning into a huge unsigned limit.
    if (static_cast<std::int64_t>(services->UnclaimedLives()) >= max) {
        ShowTip(TeamRowLooks::Localized("life_use_tips04", {max}), nullptr);
        return;
    }
    // The clock is asked again, since the button's look is only as fresh as the last update.
    if (storedLifeRequestTime() > teamInNow()) {
        ShowTip(TeamRowLooks::Localized("life_use_tips03", {max}), nullptr);
        return;
    }
    services->RequestEnergy();
    if (TeamChatServices* chat = teamInChat()) chat->RecordFunctionBtnClick(kRequestLifeRecord);
}

// ---- Gold gained in the chat ----

void Page_Team::OnGetGoldFloatTipMsg(const IMessage& msg) {
    const auto* data = std::any_cast<GetGoldFloatTipData>(&msg.Data);
    plat::Node* parent = Tran_FloatTip.get();
    if (!data || data->Tag != kChatFloatTag || !parent) return;
    plat::Node* tip = nullptr;
    // An inactive child is taken up again before a new tip is made; an active one is still showing
    // another gain.
    for (std::size_t i = 0; i < parent->childCount() && !tip; ++i)
        if (!parent->child(i).activeSelf()) tip = &parent->child(i);
    if (tip) {
        tip->setActive(true);
    } else {
        tip = MakeFromTemplate(kGoldTipTemplate, parent, false, true, true, "", false);
        if (!tip) return;
    }
    tip->transform().setPosition(data->Pos);
    if (plat::Node* count = tip->find("Txt_GoldCount"))
        if (auto* text = count->getComponent<plat::Text>())
            DisplayExtensions::SetSimpleStr(*text, "+" + std::to_string(data->Count));
    plat::Canvas* canvas = tip->getComponent<plat::Canvas>();
    if (!canvas) canvas = &tip->addComponent<plat::Canvas>();
    // The tip sorts by its own order, three above the page's, instead of taking its place among
    // the page's contents.
    canvas->setOverrideSorting(true);
    canvas->setSortingOrder(SortingOrder + 3);
    // A reference and not a pointer, since the tip may be destroyed along with the page before the
    // delay is over; get then gives null.
    plat::Ref<plat::Node> made(*tip);
    plat::Tweens::of(platform()).delayedCall(*this, kGoldTipSeconds, [made] {
        if (plat::Node* n = made.get()) n->destroy();
    });
}

// ---- The members ----

void Page_Team::InitMyTeamMemberList() {
    const MyTeamData* team = teamInData();
    LoopList_Team_MyTeamMembers* list = _myTeamMembersLoopList.get();
    if (!team || !list) return;
    // An empty list leaves the rows already shown in place, as a team without members is not a
    // valid state.
    if (team->MemberDatas.empty()) {
        LogUtil::Log("InitMyTeamMemberList失败,团队成员数量不可能为0!");
        return;
    }
    // The list is given the address of a page field, so the vector outlives this call and does not
    // shift whenever MemberDatas changes.
    _membersShown = team->MemberDatas;
    list->InitLoopList(&_membersShown, {1080, 232}, -13, {1080, 80});
}

void Page_Team::OnRecieveTeamMemberAdded(const IMessage& msg) {
    const auto* member = std::any_cast<MemberData>(&msg.Data);
    if (LogUtil::CanShowLog())
        LogUtil::Log("OnRecieveTeamMemberAddedMsg!!!data = " + (member ? member->member_id : ""));
    // Needed only while the members tab is open, as switching to it rebuilds the list anyway. The
    // payload serves the log and the type check; the rows come from MemberDatas.
    if (member && _labelTeamInType == PageTeamInLabelType::MyTeam) InitMyTeamMemberList();
}

void Page_Team::OnRecieveTeamMemberRemoved(const IMessage& msg) {
    const auto* member = std::any_cast<MemberData>(&msg.Data);
    if (LogUtil::CanShowLog())
        LogUtil::Log("OnRecieveTeamMemberRemovedMsg!!!data = " + (member ? member->member_id : ""));
    if (member && _labelTeamInType == PageTeamInLabelType::MyTeam) InitMyTeamMemberList();
}

void Page_Team::OnMyTeamMemberClick(Sol_TeamMyTeamMember& item, const std::string&) {
    // A second tap on the same row closes the tips; a tap on another row moves them there. The
    // comparison is by row object, not by member.
    const bool tipsShown = Tran_TeamMemberTips.alive() && Tran_TeamMemberTips->activeSelf();
    if (tipsShown && _clickMyTeamMember.get() == &item) {
        CloseMemberTips();
        return;
    }
    const MyTeamData* team = teamInData();
    // Only the captain gets the tips, and not on the captain's own row.
    if (team && !item.Data.IsSelf && team->AmITheCaptain) ShowMemberTips(item);
}

void Page_Team::ShowMemberTips(Sol_TeamMyTeamMember& item) {
    plat::Node* tips = Tran_TeamMemberTips.get();
    if (!tips) return;
    _isShowKickMemberTips = true;
    tips->setActive(true);
    _clickMyTeamMember = plat::Ref<Sol_TeamMyTeamMember>(item);
    if (auto* animator = tips->getComponent<plat::Animator>()) animator->play(kMemberTipsInAnimation);
    // Rows high in the list get the tips below them, the others above.
    const bool below = item.node().transform().position().y > 1.0f;
    const plat::Node* head = item.Tran_Head.get();
    if (head)
        if (const auto* headRect = head->getComponent<plat::RectTransform>()) headRect->syncPlacement();
    const plat::Vec3 at = head ? head->transform().position() : item.node().transform().position();
    if (auto* rect = tips->getComponent<plat::RectTransform>()) {
        // The pivot is the edge that ends up nearer the head: the top (1) for tips below it, the
        // bottom (0) for tips above. It has to be set before placeRectAt, which puts the pivot on
        // the point and then shifts it down or up by the offset.
        rect->setPivot({0.5f, below ? 1.0f : 0.0f});
        placeRectAt(*rect, at, below ? -kMemberTipsOffset : kMemberTipsOffset);
    }
    // The arrow points at the head, so tips placed below it show the upward one.
    showPart(Tran_TeamMemberTipsArrowUp, below);
    showPart(Tran_TeamMemberTipsArrowDown, !below);
}

// Takes two calls after an opening: the first lowers the flag, the second hides. Code that calls
// this once right after ShowMemberTips therefore leaves the tips on screen.
void Page_Team::CloseMemberTips() {
    // The tap that opened the tips reaches the screen-tap handler too: it only clears the flag.
    if (!_isShowKickMemberTips) showPart(Tran_TeamMemberTips, false);
    _isShowKickMemberTips = false;
}

void Page_Team::OnViewClick() {
    CloseMemberTips();
}

void Page_Team::OpenExpelPage(ETeamExpelMemberType type) {
    // Null when the tapped row is gone or an earlier call has cleared it; there is no member to
    // act on then.
    Sol_TeamMyTeamMember* row = _clickMyTeamMember.get();
    if (!row) return;
    CloseMemberTips();
    // Page_TeamExpelMember reads these by position and exact type, member first. The std::any
    // holds a copy, so the row may be refilled with another member while that page is open.
    if (ui::WindowHandler* windows = ui::WindowHandler::Current())
        windows->ShowWindow("Page_TeamExpelMember", {std::any(row->Data), std::any(type)});
    // Forgotten after use, so another click on either tips button does nothing until a row is
    // tapped again.
    _clickMyTeamMember = {};
}

void Page_Team::OnKickTeamMemberBtnClick() {
    OpenExpelPage(ETeamExpelMemberType::Kick);
}

void Page_Team::OnChangeTeamBtnClick() {
    OpenExpelPage(ETeamExpelMemberType::ChangeCaptain);
}

void Page_Team::OnTeamInfoBtnClick() {
    CloseMemberTips();
    if (ui::WindowHandler* windows = ui::WindowHandler::Current()) windows->ShowWindow("Page_TeamInfoSelf");
}

}  // namespace m3::team
