/*
 * Holds the player's team record and changes it as server answers arrive: login and joining fill
 * it, creating a team replaces it, quitting and log-out drop it. Server lists are copied into
 * shared objects before they enter the record, and the host does the requests, storage and toasts.
 * Chat words go out to the host's storage as JSON, on a timer and after login or joining, and
 * login merges them back with the server's history. The record may be absent, so the short
 * operations at the end then do nothing or return an empty result.
 */
#include "team/state/TeamManager.h"

#include "team/state/DirtyWordsFilter.h"

#include "core/app/DispatcherName.h"
#include "core/app/MessageDispatcher.h"
#include "core/log/LogUtil.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>

namespace m3::team {

namespace {

using DN = DispatcherName;

// Gives each element its own heap copy, so the record does not depend on the response, which may
// be destroyed after the handler returns.
template <class T>
std::vector<std::shared_ptr<T>> shared(const std::vector<T>& list) {
    std::vector<std::shared_ptr<T>> out;
    out.reserve(list.size());
    for (const T& e : list) out.push_back(std::make_shared<T>(e));
    return out;
}

// Replaces just the first placeholder: "Win {0} gold" with "50" gives "Win 50 gold". A text
// without one comes back unchanged.
std::string replaceFirstArgument(std::string text, const std::string& value) {
    const auto at = text.find("{0}");
    if (at != std::string::npos) text.replace(at, 3, value);
    return text;
}

}  // namespace

TeamManager::TeamManager(TeamManagerHost& host) : host_(host) {
    // The ranks may arrive after this manager is gone, or after a log-out: then they are dropped.
    host_.LoadTeamRanks(
        [alive = std::weak_ptr<int>(alive_), this, generation = generation_](std::vector<TeamRankData> rows) {
            // The alive test has to stand first: generation_ is read through this, which is valid
            // only while the manager exists.
            if (alive.lock() && generation == generation_) teamRankDatas_ = std::move(rows);
        });
}

// Creates the record on first use. The reference is good until the record is reset or replaced, so
// it must not be kept across a quit or log-out.
MyTeamData& TeamManager::ensureData() {
    if (!myTeamData_) myTeamData_ = std::make_shared<MyTeamData>();
    return *myTeamData_;
}

// The first call only sets the time of the first save. Later deadlines count from the current
// time, so a long pause leads to one save, not to a series catching up.
void TeamManager::Update(double nowSeconds) {
    if (!nextSave_) nextSave_ = nowSeconds + kFirstSaveSeconds;
    if (nowSeconds < *nextSave_) return;
    nextSave_ = nowSeconds + kSaveEverySeconds;
    SaveChatHistoryData();
}

// Drops the record without saving it, so words that should be kept must be written with
// SaveChatHistoryData beforehand. Raising generation_ makes a rank load still under way discard
// its rows.
void TeamManager::OnLogout() {
    myTeamData_.reset();
    tips_.clear();
    teamRankDatas_.reset();
    recommend_.reset();
    RequestEnergyCDTimeSeconds = kDefaultEnergyCdSeconds;
    JoinTeamCount = 0;
    ++generation_;
}

void TeamManager::DoConnectServerCheck() {
    if (host_.IsNeedConnect()) host_.Connect();
}

void TeamManager::SetMyMemberInfo() {
    if (host_.IsLogined()) host_.RequestSetMyMemberInfo();
}

// Empty text is a normal case and yields an empty list without an error line. Parsing runs without
// exceptions: broken JSON gives a value that is not an array, so it ends in the same error branch
// as an array whose records do not read.
std::vector<ChatWordsData> TeamManager::ReadChatInfo(const std::string& text) {
    if (text.empty()) return {};
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    std::optional<std::vector<ChatWordsData>> words;
    if (json.is_array()) words = SocketJson::ReadRecord<std::vector<ChatWordsData>>(json);
    if (!words) {
        LogUtil::LogError("TeamManager: the stored ChatInfo does not read: " + LogUtil::ShortText(text, 200));
        return {};
    }
    return std::move(*words);
}

// Adds the entry kind as a number to each record beside the fields SocketJson writes. The pointers
// must not be null; an empty list gives an empty JSON array.
std::string TeamManager::WriteChatInfo(const std::vector<std::shared_ptr<ChatWordsData>>& words) {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& w : words) {
        nlohmann::json entry = SocketJson::Write(*w);
        entry["InfoType"] = static_cast<int>(TeamChatDataInfoType::ChatWords);
        list.push_back(std::move(entry));
    }
    return list.dump();
}

// Writes only for a record with a team id and changed words. Sorting works on a copy, so the order
// of the live history is untouched.
void TeamManager::SaveChatHistoryData() {
    if (!myTeamData_ || myTeamData_->TeamId.empty() || !myTeamData_->IsChatHistoryDirty) return;
    myTeamData_->IsChatHistoryDirty = false;
    std::vector<std::shared_ptr<ChatWordsData>> copy(myTeamData_->ChatHistory.begin(),
                                                     myTeamData_->ChatHistory.end());
    std::stable_sort(copy.begin(), copy.end(),
                     [](const auto& a, const auto& b) { return a->chat_index > b->chat_index; });
    if (copy.size() > kMaxSavedWords) copy.resize(kMaxSavedWords);
    // After the descending sort the front holds the highest index: 7, 9, 8 become 9, 8, 7 and 9 is
    // stored. With no words the stored index stays as it was.
    if (!copy.empty()) host_.SetChatIndex(copy.front()->chat_index);
    host_.SetChatInfo(WriteChatInfo(copy));
}

// Fills the record only if the response names a team; tips, join count, ranks and energy list are
// handled either way.
void TeamManager::OnLoginSuccess(const Proto_LoginSocketResp& resp) {
    MyTeamData& data = ensureData();
    RequestEnergyCDTimeSeconds = resp.energy_request_cd / 1000;
    if (LogUtil::CanShowLog())
        LogUtil::Log("团队登录成功返回! energy residue " +
                     std::to_string(resp.energy_request_left_time / 1000));
    // Turns the remaining time into a point in time: 90000 left at second 1000 is stored as 1090.
    host_.SetRequestLifeTime(resp.energy_request_left_time / 1000 + host_.UnixSeconds());
    if (!resp.team_id.empty()) {
        std::vector<std::shared_ptr<ChatWordsData>> merged = shared(resp.chat_history);
        // Takes the last server word as the oldest one sent. If the server sends 120 down to 101,
        // the limit is 101: stored word 100 is added, while stored 105 is skipped as the server's
        // range covers it. This needs the server list to end with its lowest index. With no server
        // words the limit is the largest value, so the stored ones come in.
        const std::int32_t limit = resp.chat_history.empty() ? std::numeric_limits<std::int32_t>::max()
                                                             : resp.chat_history.back().chat_index;
        for (const ChatWordsData& stored : ReadChatInfo(host_.GetChatInfo()))
            if (stored.chat_index < limit) merged.push_back(std::make_shared<ChatWordsData>(stored));
        // Must come before the two calls that fill chat and members, as both compare entries with
        // this id.
        data.MyMemberId = resp.member_id;
        data.SetChatDatas(merged, shared(resp.energy_request_history), shared(resp.request_team_history),
                          shared(resp.event_history), shared(resp.iapbox_history));
        data.TeamId = resp.team_id;
        data.SetMemberDatas(resp.member_list);
        data.TeamInfo.join_team_ts = resp.join_team_ts;
        host_.RequestSelfTeamInfo();
        // Needs TeamId set above, or the save returns at once. It stores the merged words, so the
        // next login starts from them.
        SaveChatHistoryData();
    }
    for (const TipsData& tip : resp.tips) AddTips(tip);
    JoinTeamCount = resp.joined_team_count;
    host_.DoJoinTeamTimesCheck(JoinTeamCount);
    // Old ranks are dropped before new ones are requested, so the previous rows are not kept while
    // the answer is pending.
    teamRankDatas_.reset();
    host_.RequestPlayerRank();
    host_.RequestTeamRank();
    host_.UpDateEnergyListData(resp.energy_list);
}

// The common path of joining by answer, by push and by team change. The ids go in first, since
// marking own entries, the captain flag and the save depend on them. A null events pointer, as the
// push passes, stands for an empty event list; join requests start empty in each case.
template <class Join>
void TeamManager::becomeMember(const Join& join, const std::vector<EventTeamData>* events,
                               const char* toastTag) {
    MyTeamData& data = ensureData();
    data.TeamId = join.team_id;
    data.MyMemberId = join.member_id;
    data.SetMemberDatas(join.member_list);
    TeamData& info = data.TeamInfo;
    info.badge = join.badge;
    info.name = join.team_name;
    info.sum_lv = join.sum_lv;
    info.min_lv = join.min_lv;
    info.member_num = join.member_num;
    info.isopen = join.isopen;
    info.week_help_count = join.week_help_count;
    info.des = join.des;
    info.join_team_ts = join.join_team_ts;
    data.SetChatDatas(shared(join.chat_history), shared(join.energy_request_history), {},
                      events ? shared(*events) : std::vector<std::shared_ptr<EventTeamData>>{},
                      shared(join.iapbox_history));
    // Must be tested before the count is raised below: at 0 the award toast and the mail request
    // run, and at 1 or more they are skipped.
    if (JoinTeamCount == 0) {
        host_.ShowToast(toastTag,
                        replaceFirstArgument(host_.Localize("team_tips_gold"), host_.FirstJoinTeamAward()));
        host_.RequestGetEmail();
    }
    ++JoinTeamCount;
    host_.OnJoinTeamSuccess();
    SaveChatHistoryData();
    host_.RequestTeamRank();
    host_.TeamCollectDataUpdate(true);
    host_.RecordGroup("加入团队", join.team_id, join.team_name);
}

void TeamManager::OnJoinTeam(const Proto_JoinTeamResp& resp) {
    becomeMember(resp, &resp.event_history, "Team_OnJoinTeam");
}

void TeamManager::OnRecieveJoinTeamPush(const Proto_JoinTeamRespPush& push) {
    becomeMember(push, nullptr, "Team_OnRecieveJoinTeamPush");
}

// Quits the old team first, so becomeMember starts on a fresh record and no old chat, members or
// dirty flag carry over. The pages are refreshed twice: once with no record and once with the new
// team.
void TeamManager::OnChangeTeam(const Proto_ChangeTeamResp& resp) {
    OnQuitTeam(true);
    MessageDispatcher::SendMessage(DN::REFRESH_TEAM_INFO);
    MessageDispatcher::SendMessage(DN::TEAM_PAGETEAM_REFERSH);
    becomeMember(resp, &resp.event_history, "Team_OnJoinTeam");
    MessageDispatcher::SendMessage(DN::REFRESH_TEAM_INFO);
    MessageDispatcher::SendMessage(DN::TEAM_PAGETEAM_REFERSH);
}

// The stored chat is overwritten along with the record, because login would otherwise merge words
// of the team just left. On a team change the collect update is left out here, as becomeMember
// sends its own afterwards.
void TeamManager::OnQuitTeam(bool isChangeTeam) {
    myTeamData_.reset();
    host_.SetChatIndex(0);
    host_.SetChatInfo("");
    host_.RequestTeamRank();
    if (!isChangeTeam) host_.TeamCollectDataUpdate(false);
}

// Always starts on a new record. The response supplies the ids, the request the team's settings,
// and the host and own level the single member.
void TeamManager::OnCreateTeam(const Proto_CreateTeamResp& resp, const Proto_CreateTeamReq& req) {
    myTeamData_ = std::make_shared<MyTeamData>();
    MyTeamData& data = *myTeamData_;
    data.AmITheCaptain = true;
    data.TeamId = resp.team_id;
    data.MyMemberId = resp.member_id;
    data.TeamInfo.team_id = resp.team_id;
    data.TeamInfo.name = req.name;
    data.TeamInfo.des = req.des;
    data.TeamInfo.badge = req.badge;
    data.TeamInfo.min_lv = req.min_lv;
    data.TeamInfo.isopen = req.isopen;
    data.TeamInfo.sum_lv = GetSelfLv();
    data.TeamInfo.week_help_count = 0;
    // Starts at 0 because AddMember below raises it to 1; starting at 1 would count the player
    // twice.
    data.TeamInfo.member_num = 0;
    data.MemberDatas.clear();
    MemberData me;
    me.member_id = data.MyMemberId;
    me.name = host_.UserName();
    me.lv = GetSelfLv();
    me.is_online = true;
    me.is_mg = true;
    me.help_count = 0;
    data.AddMember(me);
    // AddMember does not work out the captain flag, so it is derived here from the finished list.
    // It was set early as well, so listeners to AddMember's messages already see the player as
    // captain.
    data.CheckCaptain();
    host_.SetChatInfo("");
    host_.RequestTeamRank();
    host_.TeamCollectDataUpdate(true);
    host_.RecordSundry(kCreateTeamEvent);
}

// Marks the team as waiting in the recommendation list if it is there. Without a list, or with a
// team not on it, nothing happens.
void TeamManager::OnJoinTeamReqSended(const std::string& teamId) {
    if (!recommend_) return;
    const auto found = std::find_if(recommend_->begin(), recommend_->end(),
                                    [&](const TeamRecommendData& t) { return t.team_id == teamId; });
    if (found != recommend_->end()) found->is_waiting = true;
}

// Copies just the fields the broadcast carries, so online state, captain flag and help count stay.
// The first match ends the search, as ids are taken to be unique.
void TeamManager::MemberInfoChange(const Proto_MemberInfoChangedBroadcast& data) {
    if (!myTeamData_) return;
    for (MemberData& m : myTeamData_->MemberDatas) {
        if (m.member_id != data.member_id) continue;
        m.name = data.member_name;
        m.lv = data.lv;
        m.avatar = data.avatar;
        m.head_frame = data.head_frame;
        m.user_tag = data.user_tag;
        return;
    }
}

void TeamManager::AddTips(const TipsData& tip) {
    tips_.push_back(tip);
    // One tip is added per call, so removing one from the front, the oldest, is enough to keep the
    // limit.
    if (tips_.size() > kMaxTips) tips_.erase(tips_.begin());
}

// An empty optional means no list at all, which is different from a list with no teams.
void TeamManager::SetTeamRecommendDatas(std::optional<std::vector<TeamRecommendData>> datas) {
    recommend_ = std::move(datas);
}

// The name in the member list wins over the one passed in, even when it is empty: a member stored
// without a name is shown with the default name, not with the argument. The argument serves for
// ids no longer in the team.
std::string TeamManager::GetMemberNameById(const std::string& id, const std::string& name) const {
    std::string shown = name;
    if (myTeamData_) {
        for (const MemberData& m : myTeamData_->MemberDatas)
            if (m.member_id == id) {
                shown = m.name;
                break;
            }
    }
    if (shown.empty()) shown = host_.UserDefaultName();
    return DirtyWordsFilter::GetShowName(shown);
}

// ---- The record's operations ----

std::string TeamManager::MyMemberId() const {
    return myTeamData_ ? myTeamData_->MyMemberId : std::string();
}
std::string TeamManager::TeamId() const {
    return myTeamData_ ? myTeamData_->TeamId : std::string();
}
void TeamManager::SetTeamId(const std::string& teamId) {
    if (myTeamData_) myTeamData_->SetTeamId(teamId);
}
// Returns a copy, so changes to it need SetTeamInfo to take effect. An empty optional tells a
// missing record from one still holding default values.
std::optional<TeamData> TeamManager::TeamInfo() const {
    if (!myTeamData_) return std::nullopt;
    return myTeamData_->TeamInfo;
}
void TeamManager::SetTeamInfo(const TeamData& info) {
    if (myTeamData_) myTeamData_->SetTeamInfo(info);
}
void TeamManager::SetMemberDatas(const std::vector<MemberData>& members) {
    if (myTeamData_) myTeamData_->SetMemberDatas(members);
}
void TeamManager::CheckCaptain() {
    if (myTeamData_) myTeamData_->CheckCaptain();
}
std::size_t TeamManager::MemberCount() const {
    return myTeamData_ ? myTeamData_->MemberDatas.size() : 0;
}
void TeamManager::AddMember(const MemberData& member) {
    if (myTeamData_) myTeamData_->AddMember(member);
}
void TeamManager::RemoveMember(const std::string& memberId) {
    if (myTeamData_) myTeamData_->RemoveMember(memberId);
}
void TeamManager::SetCaptain(const std::string& memberId) {
    if (myTeamData_) myTeamData_->SetCaptain(memberId);
}
void TeamManager::TeamMemberOnLine(const std::string& memberId) {
    if (myTeamData_) myTeamData_->TeamMemberOnLine(memberId);
}
void TeamManager::TeamMemberOutLine(const std::string& memberId) {
    if (myTeamData_) myTeamData_->TeamMemberOutLine(memberId);
}
void TeamManager::AddWordsData(std::shared_ptr<ChatWordsData> data) {
    if (myTeamData_) myTeamData_->AddWordsData(std::move(data));
}
void TeamManager::AddEnergyRequestData(std::shared_ptr<EnergyRequestData> data) {
    if (myTeamData_) myTeamData_->AddEnergyRequestData(std::move(data));
}
// Needs the exact ts and returns the first match. The pointer is the list's own, so it can go to
// RemoveEnergyRequestChatData, which compares by pointer.
std::shared_ptr<EnergyRequestData> TeamManager::FindEnergyRequest(std::int64_t ts) const {
    if (!myTeamData_) return nullptr;
    return myTeamData_->FindFirst<EnergyRequestData>([&](const EnergyRequestData& e) { return e.ts == ts; });
}
void TeamManager::RemoveEnergyRequestChatData(const std::shared_ptr<EnergyRequestData>& data) {
    if (myTeamData_) myTeamData_->RemoveEnergyRequestChatData(data);
}
void TeamManager::RemoveEnergyRequestChatData(const std::string& memberId) {
    if (myTeamData_) myTeamData_->RemoveEnergyRequestChatData(memberId);
}
void TeamManager::UpdateChatData(const std::shared_ptr<ChatData>& data) {
    if (myTeamData_) myTeamData_->UpdateChatData(data);
}
void TeamManager::AddEventTeamData(std::shared_ptr<EventTeamData> data) {
    if (myTeamData_) myTeamData_->AddEventTeamData(std::move(data));
}
void TeamManager::AddRequestTeamData(std::shared_ptr<RequestJoinTeamData> data) {
    if (myTeamData_) myTeamData_->AddRequestTeamData(std::move(data));
}
void TeamManager::AddRequestTeamDatas(std::vector<std::shared_ptr<RequestJoinTeamData>> datas) {
    if (myTeamData_) myTeamData_->AddRequestTeamDatas(datas);
}
void TeamManager::RemoveAllRequestTeamData() {
    if (myTeamData_) myTeamData_->RemoveAllRequestTeamData();
}
void TeamManager::RemoveRequestJoinChatData(const std::string& requestId) {
    if (myTeamData_) myTeamData_->RemoveRequestJoinChatData(requestId);
}
void TeamManager::AddBattlePassGiftRequestData(std::shared_ptr<BattlePassGiftData> data) {
    if (myTeamData_) myTeamData_->AddBattlePassGiftRequestData(std::move(data));
}
std::shared_ptr<BattlePassGiftData> TeamManager::FindBattlePassGift(const std::string& boxId) const {
    if (!myTeamData_) return nullptr;
    return myTeamData_->FindFirst<BattlePassGiftData>(
        [&](const BattlePassGiftData& e) { return e.box_id == boxId; });
}
void TeamManager::UpdateBattlePassGiftRequesttData(const std::shared_ptr<BattlePassGiftData>& data) {
    if (myTeamData_) myTeamData_->UpdateBattlePassGiftRequesttData(data);
}
// Passes the host's time in seconds; the conversion to the boxes' milliseconds happens in the
// record.
void TeamManager::CheckExpiredBattlePassGiftChatData() {
    if (myTeamData_) myTeamData_->CheckExpiredBattlePassGiftChatData(host_.UnixSeconds());
}

}  // namespace m3::team
