/*
 * Carries out the state changes behind the recorder: a method usually notes its name, often with
 * the id it was given, and then updates the fields that the getters return. Chat entries of all
 * kinds share one vector of pointers, so finding one kind means filtering by type, and removing a
 * found entry compares pointers rather than contents. Tests compare the noted text literally, so
 * its wording and the number of notes per call matter as much as the state.
 */
#include "team/net/RecordingTeamState.h"

#include <algorithm>

namespace m3::team {

namespace {

// The stand-in keeps a bounded chat, as the team window shows.
constexpr std::size_t kMaxChatEntries = 500;

// Searches from the front, so the oldest match wins; entries of another kind, and null ones, fail
// the cast and are skipped. The result shares ownership with the list, so changing it changes the
// entry in the chat. Null when nothing matches.
template <class T>
std::shared_ptr<T> firstOf(const std::vector<std::shared_ptr<ChatData>>& chat, auto pred) {
    for (const auto& entry : chat)
        if (auto typed = std::dynamic_pointer_cast<T>(entry); typed && pred(*typed)) return typed;
    return nullptr;
}

}  // namespace

bool RecordingTeamState::Called(const std::string& call) const {
    // Compares the whole noted text: after "SetCaptain m2", asking for "SetCaptain" finds nothing.
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

std::size_t RecordingTeamState::CountOf(const std::string& call) const {
    return static_cast<std::size_t>(std::count(calls.begin(), calls.end(), call));
}

// One body for three message types that share these member names without needing a common base.
// The information is built afresh, so nothing of an earlier team's record carries over, and the
// chat is left as it is.
template <class Join>
void RecordingTeamState::joined(const char* name, const Join& join) {
    note(std::string(name) + " " + join.team_id);
    // The note is already made, so an answer without a team id shows up in the calls but changes
    // no state.
    if (join.team_id.empty()) return;
    teamId = join.team_id;
    // An empty member id keeps the one already known.
    if (!join.member_id.empty()) myMemberId = join.member_id;
    TeamData info;
    info.team_id = join.team_id;
    info.name = join.team_name;
    info.badge = join.badge;
    info.des = join.des;
    info.isopen = join.isopen;
    info.min_lv = join.min_lv;
    teamInfo = info;
    members = join.member_list;
}

void RecordingTeamState::OnLoginSuccess(const Proto_LoginSocketResp& resp) {
    note("OnLoginSuccess " + resp.team_id);
    myMemberId = resp.member_id;
    teamId = resp.team_id;
    members = resp.member_list;
    // The chat is rebuilt from the three histories, copied into new shared objects that do not
    // depend on the response. Entries end up grouped as words, lives, then boxes, not sorted by
    // ts.
    chat.clear();
    for (const ChatWordsData& words : resp.chat_history)
        chat.push_back(std::make_shared<ChatWordsData>(words));
    for (const EnergyRequestData& life : resp.energy_request_history)
        chat.push_back(std::make_shared<EnergyRequestData>(life));
    for (const BattlePassGiftData& box : resp.iapbox_history)
        chat.push_back(std::make_shared<BattlePassGiftData>(box));
    if (!resp.team_id.empty()) {
        // Only id, name and badge come with the login; the other fields keep TeamData's defaults
        // until SetTeamInfo or another answer fills them.
        TeamData info;
        info.team_id = resp.team_id;
        info.name = resp.team_name;
        info.badge = resp.badge;
        teamInfo = info;
    }
}

// The answer supplies the ids and the request everything else, so the request has to be the one
// this answer belongs to.
void RecordingTeamState::OnCreateTeam(const Proto_CreateTeamResp& resp, const Proto_CreateTeamReq& req) {
    note("OnCreateTeam " + resp.team_id);
    teamId = resp.team_id;
    myMemberId = resp.member_id;
    TeamData info;
    info.team_id = resp.team_id;
    info.name = req.name;
    info.des = req.des;
    info.badge = req.badge;
    info.min_lv = req.min_lv;
    info.isopen = req.isopen;
    teamInfo = info;
}

void RecordingTeamState::OnJoinTeam(const Proto_JoinTeamResp& resp) {
    joined("OnJoinTeam", resp);
}

void RecordingTeamState::OnChangeTeam(const Proto_ChangeTeamResp& resp) {
    joined("OnChangeTeam", resp);
}

void RecordingTeamState::OnRecieveJoinTeamPush(const Proto_JoinTeamRespPush& push) {
    joined("OnRecieveJoinTeamPush", push);
}

// byServer changes only the noted text. The empty team id is what turns IsInTeam false; the
// player's member id, the recommendations and the ranks stay.
void RecordingTeamState::OnQuitTeam(bool byServer) {
    note(byServer ? "OnQuitTeam true" : "OnQuitTeam");
    teamId.clear();
    teamInfo.reset();
    members.clear();
    chat.clear();
}

// No list and an empty list are different: the first is noted with "none" and leaves recommend
// without a value, the second stores an empty vector.
void RecordingTeamState::SetTeamRecommendDatas(std::optional<std::vector<TeamRecommendData>> datas) {
    note(datas ? "SetTeamRecommendDatas" : "SetTeamRecommendDatas none");
    recommend = std::move(datas);
}

void RecordingTeamState::SetTeamRankDatas(const std::vector<TeamRankData>& rows) {
    note("SetTeamRankDatas");
    teamRanks = rows;
}

void RecordingTeamState::SetTeamId(const std::string& id) {
    note("SetTeamId " + id);
    teamId = id;
}

// Does not touch teamId, even if info carries another id, so whether the player counts as in a
// team does not change here.
void RecordingTeamState::SetTeamInfo(const TeamData& info) {
    note("SetTeamInfo");
    teamInfo = info;
}

void RecordingTeamState::SetMemberDatas(const std::vector<MemberData>& list) {
    note("SetMemberDatas");
    members = list;
}

void RecordingTeamState::AddMember(const MemberData& member) {
    note("AddMember " + member.member_id);
    members.push_back(member);
}

void RecordingTeamState::RemoveMember(const std::string& memberId) {
    note("RemoveMember " + memberId);
    // Takes out every row with this id; an unknown id is noted and removes nobody.
    std::erase_if(members, [&](const MemberData& m) { return m.member_id == memberId; });
}

void RecordingTeamState::SetCaptain(const std::string& memberId) {
    note("SetCaptain " + memberId);
    // Rewrites the flag on each member, so the former captain loses it in the same pass. An id
    // that matches nobody leaves the team without a captain.
    for (MemberData& m : members) m.is_mg = m.member_id == memberId;
}

void RecordingTeamState::AddWordsData(std::shared_ptr<ChatWordsData> data) {
    // Noted before the move below, which leaves data null.
    note("AddWordsData " + std::to_string(data->chat_index));
    chat.push_back(std::move(data));
    // What goes is the front entry of whatever kind, not the oldest words: with 500 entries
    // present, the next words push out the first one.
    if (chat.size() > kMaxChatEntries) chat.erase(chat.begin());
}

void RecordingTeamState::AddEnergyRequestData(std::shared_ptr<EnergyRequestData> data) {
    note("AddEnergyRequestData " + data->from_id);
    // One request per sender. It must run before the push: with no older request in the chat, a
    // later removal would find the new entry and drop it. The overload taking an id makes no note,
    // so the calls show just the add.
    RemoveEnergyRequestChatData(data->from_id);
    chat.push_back(std::move(data));
}

std::shared_ptr<EnergyRequestData> RecordingTeamState::FindEnergyRequest(std::int64_t ts) const {
    return firstOf<EnergyRequestData>(chat, [&](const EnergyRequestData& e) { return e.ts == ts; });
}

void RecordingTeamState::RemoveEnergyRequestChatData(const std::shared_ptr<EnergyRequestData>& data) {
    note("RemoveEnergyRequestChatData");
    // Matches by pointer, so a copy with equal contents removes nothing; pass the object that
    // FindEnergyRequest returned.
    std::erase(chat, std::static_pointer_cast<ChatData>(data));
}

void RecordingTeamState::RemoveEnergyRequestChatData(const std::string& memberId) {
    if (auto found = firstOf<EnergyRequestData>(
            chat, [&](const EnergyRequestData& e) { return e.from_id == memberId; }))
        std::erase(chat, std::static_pointer_cast<ChatData>(found));
}

void RecordingTeamState::UpdateChatData(const std::shared_ptr<ChatData>& data) {
    (void)data;
    // The entry was changed in place and the chat shares it, so the announcement is all there is
    // to record.
    note("UpdateChatData");
}

void RecordingTeamState::AddEventTeamData(std::shared_ptr<EventTeamData> data) {
    note("AddEventTeamData " + data->type);
    chat.push_back(std::move(data));
}

void RecordingTeamState::AddRequestTeamData(std::shared_ptr<RequestJoinTeamData> data) {
    note("AddRequestTeamData " + data->request_id);
    chat.push_back(std::move(data));
}

void RecordingTeamState::AddRequestTeamDatas(std::vector<std::shared_ptr<RequestJoinTeamData>> datas) {
    // One note for the whole batch with its size, not one for each request.
    note("AddRequestTeamDatas " + std::to_string(datas.size()));
    for (auto& data : datas) chat.push_back(std::move(data));
}

void RecordingTeamState::RemoveAllRequestTeamData() {
    note("RemoveAllRequestTeamData");
    // Entries of the other kinds keep their order. The entry is dereferenced unchecked, so the
    // chat must not hold null pointers.
    std::erase_if(chat, [](const auto& e) { return e->InfoType() == TeamChatDataInfoType::RequestJoin; });
}

void RecordingTeamState::RemoveRequestJoinChatData(const std::string& requestId) {
    // Noted even when no such request is in the chat, so a note does not prove that something was
    // removed.
    note("RemoveRequestJoinChatData " + requestId);
    if (auto found = firstOf<RequestJoinTeamData>(
            chat, [&](const RequestJoinTeamData& e) { return e.request_id == requestId; }))
        std::erase(chat, std::static_pointer_cast<ChatData>(found));
}

void RecordingTeamState::AddBattlePassGiftRequestData(std::shared_ptr<BattlePassGiftData> data) {
    note("AddBattlePassGiftRequestData " + data->box_id);
    // A sender has one box in the chat: a new one replaces the old even when their box ids differ.
    // As with life requests, the removal has to come before the push, or the new box could be the
    // one found.
    if (auto old = firstOf<BattlePassGiftData>(
            chat, [&](const BattlePassGiftData& e) { return e.from_id == data->from_id; }))
        std::erase(chat, std::static_pointer_cast<ChatData>(old));
    chat.push_back(std::move(data));
}

std::shared_ptr<BattlePassGiftData> RecordingTeamState::FindBattlePassGift(const std::string& boxId) const {
    return firstOf<BattlePassGiftData>(chat, [&](const BattlePassGiftData& e) { return e.box_id == boxId; });
}

void RecordingTeamState::UpdateBattlePassGiftRequesttData(const std::shared_ptr<BattlePassGiftData>& data) {
    note("UpdateBattlePassGiftRequesttData " + data->box_id);
}

}  // namespace m3::team
